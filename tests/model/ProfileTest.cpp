// Profile evaluation and the way timed scripts step through time.
#include <gtest/gtest.h>

#include "model/ColorScript.h"
#include "model/EllipseActor.h"
#include "model/Path.h"
#include "model/Profiles.h"
#include "model/TimedScript.h"

namespace {

using namespace model;

// Each case feeds evaluateProfile one profile byte, origin, target, time and script span, and
// expects that exact float. The what text names the failing case. For example, linear 100 to 0
// over 0 to 1000 at 250 gives 100 - 25 = 75.
TEST(Profiles, EvaluationTable)
{
    // The fields keep the order a case is written in, not evaluateProfile's argument order: t
    // comes last here but third in the call.
    struct Case {
        int profile;
        int from, to, start, end, t;
        float want;
        const char* what;
    };
    // rep is ORed onto a profile type to mark a repeating case, and the loop below gives those
    // cases a shorter period.
    const int rep = kRepeatBit;
    // Several cases pin the edges. A span with end not after start jumps straight to the target,
    // and times outside the span clamp to origin or target. In the long-script case, 300000 of
    // 400000 must still give three quarters of 10000, that is 7500.
    const Case cases[] = {
        {kLinear, 0, 100, 0, 1000, 500, 50.0f, "linear at half time"},
        {kLinear, 100, 0, 0, 1000, 250, 75.0f, "linear falling"},
        {kLinear, 0, 100, 1000, 1000, 1000, 100.0f, "end = start jumps to the target"},
        {kLinear, 0, 100, 1000, 900, 1000, 100.0f, "end < start jumps to the target"},
        {kLinear, 0, 100, 100, 200, 50, 0.0f, "before the start: clamped to the origin"},
        {kLinear, 0, 100, 100, 200, 400, 100.0f, "after the end: clamped to the target"},
        {kLinear, 0, 10000, 0, 400000, 300000, 7500.0f, "long scripts keep their progress"},
        {kExponential, 0, 10000, 0, 1000, 0, 24.0f, "exponential starts at 24"},
        {kExponential, 0, 10000, 0, 1000, 1000, 10000.0f, "exponential ends at the target"},
        {kLog, 0, 10000, 0, 1000, 0, 0.0f, "log starts at the origin"},
        {kLog, 0, 10000, 0, 1000, 1000, 9976.0f, "log ends 24 short of the shape's top"},
        {kSinusoidal, 0, 10000, 0, 1000, 0, 4999.0f, "sine starts just under the middle"},
        {kSinusoidal, 0, 10000, 0, 1000, 250, 0.0f, "sine at the bottom at a quarter"},
        {kSinusoidal, 0, 10000, 0, 1000, 750, 10000.0f, "sine at the top at three quarters"},
        {kCosinusoidal, 0, 10000, 0, 1000, 0, 0.0f, "cosine starts at the bottom"},
        {kCosinusoidal, 0, 10000, 0, 1000, 500, 10000.0f, "cosine at the top at half time"},
        {kHalfSine, 0, 10000, 0, 1000, 500, 0.0f, "half sine at the bottom at half time"},
        {kHalfCosine, 0, 10000, 0, 1000, 0, 0.0f, "half cosine starts at the bottom"},
        {kHalfCosine, 0, 10000, 0, 1000, 1000, 10000.0f, "half cosine ends at the top"},
        {kSquare75, 0, 100, 0, 1000, 249, 0.0f, "square 75% before a quarter"},
        {kSquare75, 0, 100, 0, 1000, 250, 100.0f, "square 75% from a quarter"},
        {kSquare50, 0, 100, 0, 1000, 499, 0.0f, "square 50% before half time"},
        {kSquare50, 0, 100, 0, 1000, 500, 100.0f, "square 50% from half time"},
        {kSquare25, 0, 100, 0, 1000, 749, 0.0f, "square 25% before three quarters"},
        {kSquare25, 0, 100, 0, 1000, 750, 100.0f, "square 25% from three quarters"},
        {kAlwaysOn, 0, 100, 0, 1000, 0, 100.0f, "always on"},
        {11, 0, 100, 0, 1000, 300, 30.0f, "unknown type: unshaped"},
        {rep | kLinear, 0, 100, 1000, 5000, 1100, 20.0f, "repeating, first period"},
        {rep | kLinear, 0, 100, 1000, 5000, 1600, 20.0f, "repeating, second period"},
        {kLinear, 0, 3, 0, 1000, 500, 1.5f, "single precision result"},
    };
    // The repeating cases start at 1000 with period 500. Both 1100 and 1600 sit 100 into a period,
    // so both give 100 × 100 / 500 = 20.
    for (const Case& c : cases) {
        // A period of 1000 matches the 0 to 1000 span that most other cases use.
        const std::int32_t period = (c.profile & kRepeatBit) ? 500 : 1000;
        EXPECT_FLOAT_EQ(
            evaluateProfile(c.from, c.to, c.t, c.start, c.end, static_cast<std::uint8_t>(c.profile), period),
            c.want)
            << c.what;
    }
    // profileName gives the display text for a profile type; the shape test below also uses it in
    // its messages.
    EXPECT_EQ(profileName(kSquare50), "Square Wave 50%");
    EXPECT_EQ(profileName(kAlwaysOn), "Always On");
}

// The sine shapes start at 4999, not 5000 (see the table), so their return to the middle is
// checked within 1 instead of exactly.
TEST(Profiles, SineComesBackNearTheMiddle)
{
    const float half = evaluateProfile(0, 10000, 500, 0, 1000, kSinusoidal, 1000);
    EXPECT_NEAR(half, 5000.0f, 1.0f);
    const float end = evaluateProfile(0, 10000, 1000, 0, 1000, kHalfSine, 1000);
    EXPECT_NEAR(end, 5000.0f, 1.0f);
}

// The looked-up shapes give exactly what the extended-precision formulas give, for every progress a
// script reaches and for the progress outside it that evaluation can meet.
TEST(Profiles, LookedUpShapesMatchTheFormulasEverywhere)
{
    // This walks every type from kLinear to kAlwaysOn. It compares the looked-up shapeProgress
    // with computeShapedProgress over progress -200 to 10200, which is 2% past each end of 0 to
    // 10000.
    for (int type = kLinear; type <= kAlwaysOn; ++type) {
        // Every mismatch is counted, but only the first three per type are reported, so a bad
        // table does not flood the output.
        int mismatches = 0;
        for (std::int32_t p = -200; p <= 10200; ++p)
            if (shapeProgress(p, type) != computeShapedProgress(p, type) && ++mismatches <= 3)
                ADD_FAILURE() << profileName(type) << " at progress " << p << ": " << shapeProgress(p, type)
                              << " instead of " << computeShapedProgress(p, type);
        EXPECT_EQ(mismatches, 0) << profileName(type);
        // The far int32 values check that lookup and formula still agree where progress is clamped
        // rather than looked up.
        for (std::int32_t p : {-2147483647, -1000000, 1000000, 2147483647})
            EXPECT_EQ(shapeProgress(p, type), computeShapedProgress(p, type))
                << profileName(type) << " at " << p;
    }
    // Far outside, the curves stay within 0 ... 10000 on the side they head for.
    EXPECT_EQ(shapeProgress(2147483647, kExponential), 10000);
    // Exponential and log head for opposite ends on each side, so these checks pin both directions
    // of both curves.
    EXPECT_EQ(shapeProgress(-2147483647, kExponential), 0);
    EXPECT_EQ(shapeProgress(-2147483647, kLog), 0);
    EXPECT_EQ(shapeProgress(2147483647, kLog), 10000);
}

// The shadow moves from the actor's 20 to 60 between times 100 and 300. At 200, halfway, it is 20
// + 40 × 0.5 = 40. step returns true while the script is pending or running.
TEST(TimedScripts, StepBeginsAtTheStartAndEndsAtTheEnd)
{
    Actor actor(0, 0, 10, 10);
    actor.setShadow(20);
    // resetForPlay comes before stepping; the script then reads 20 as its origin (see from()
    // below).
    actor.resetForPlay();
    TimedScript script(aShadow);
    script.setStart(100);
    script.setEnd(300);
    script.setTo(60);
    // With no actor, step reports the script finished at once, whatever the time.
    EXPECT_FALSE(script.step(0)) << "without an actor the script is finished";
    script.setActor(&actor);
    // A step before the start leaves the script pending: it returns true but has not started or
    // captured its origin.
    EXPECT_TRUE(script.step(50)) << "pending before its start";
    EXPECT_FALSE(script.started());
    EXPECT_TRUE(script.step(200));
    // from() holds the actor's value taken when the script first became active, not a value set on
    // the script.
    EXPECT_EQ(script.from(), 20);
    EXPECT_EQ(actor.currentShadow(), 40);
    // A step past the end writes the exact target and returns false.
    EXPECT_FALSE(script.step(1000)) << "finished after its end";
    EXPECT_EQ(actor.currentShadow(), 60);
    // reset clears the started state, so a later play takes its origin again.
    script.reset();
    EXPECT_FALSE(script.started());
}

// Jitter goes from 0 toward ±3 over 0 to 1000, so time 500 gives ±1.5. This shows whether rounding
// is half up or away from zero: 1.5 goes to 2 and -1.5 to -1.
TEST(TimedScripts, RoundingIsHalfUp)
{
    Actor actor(0, 0, 10, 10);
    actor.resetForPlay();
    TimedScript script(aJitter);
    script.setActor(&actor);
    script.setStart(0);
    script.setEnd(1000);
    script.setTo(3);
    script.step(500); // 1.5 rounds up to 2
    EXPECT_EQ(actor.currentJitter(), 2);
    script.setTo(-3);
    // Both resets are needed so the second run starts again from jitter 0 and takes that as its
    // origin.
    actor.resetForPlay();
    script.reset();
    script.step(500); // -1.5 rounds up to -1
    // The value is cast to int8 so that the negative result compares as -1.
    EXPECT_EQ(static_cast<std::int8_t>(actor.currentJitter()), -1);
}

// The colour moves from rgb(0, 100, 200) to rgb(100, 100, 0) over 0 to 100. At 25 that is red 0 +
// 25 = 25, green stays 100, and blue is 200 - 50 = 150.
TEST(TimedScripts, ColorAndPathScriptsDriveTheirActors)
{
    EllipseActor ellipse(0, 0, 100, 50, platform::rgb(0, 100, 200));
    ellipse.resetForPlay();
    ColorScript color(platform::rgb(100, 100, 0));
    color.setActor(&ellipse);
    color.setStart(0);
    color.setEnd(100);
    color.step(25);
    EXPECT_EQ(ellipse.getCurrentColor(), platform::rgb(25, 100, 150));
    EXPECT_EQ(color.describe(), "Set color to RGB(100, 100, 0)");

    // The ellipse starts at (0, 0) with size 100 by 50. The path aims for position (100, 200) and
    // size (50, 10). The first profile drives x and width, the second drives y and height.
    LinearPath path(100, 200, 50, 10);
    path.setActor(&ellipse);
    path.setStart(0);
    path.setEnd(100);
    path.setProfiles(kLinear, kSquare50);
    // At 40 the linear profile gives x 0 + 40 = 40 and width 100 - 20 = 80. Square 50% still holds
    // y at its origin until half time.
    path.step(40);
    EXPECT_FLOAT_EQ(ellipse.currentX(), 40.0f);
    EXPECT_FLOAT_EQ(ellipse.currentWidth(), 80.0f);
    EXPECT_FLOAT_EQ(ellipse.currentY(), 0.0f) << "the vertical profile has not switched yet";
    // At 60 the square profile has switched, so y and height jump to their targets, 200 and 10.
    path.step(60);
    EXPECT_FLOAT_EQ(ellipse.currentY(), 200.0f);
    EXPECT_FLOAT_EQ(ellipse.currentHeight(), 10.0f);
    EXPECT_EQ(path.describe(), "Path: Move to waypoint (100, 200) resize to (50, 10)");
}

// Each attribute has its own description text. Intensity 5099 reads as 50%, so the percentage is
// cut down, not rounded to nearest. An attribute with no description gives "?".
TEST(TimedScripts, DescriptionsAndDirection)
{
    struct Case {
        int attribute;
        int to;
        const char* text;
    };
    const Case cases[] = {
        {aIntensity, 5099, "Phase to 50% intensity"},
        {aShadow, 7, "Set shadow to 7"},
        {aJitter, 8, "Set jitter to 8"},
        {aRotation, 90, "Set arc start angle to 90"},
        {aArcSweepAngle, 45, "Set arc sweep angle to 45"},
        {aFontHeight, 1, "?"},
    };
    for (const Case& c : cases) {
        TimedScript s(static_cast<std::uint8_t>(c.attribute));
        s.setTo(static_cast<std::int16_t>(c.to));
        EXPECT_EQ(s.describe(), c.text);
    }
    TimedScript s(aShadow);
    s.setTo(10);
    // direction() reads the actor's current value, so without an actor it compares the target 10
    // with 0.
    EXPECT_EQ(s.direction(), 0) << "without an actor the value counts as 0";
    // Turning on repetition changes direction() from 0 to 2 for the same target.
    s.setRepeating(true);
    EXPECT_EQ(s.direction(), 2);
    EXPECT_EQ(s.attributeMax(), 100);
    EXPECT_EQ(s.kindName(), "Shadow");
}

} // namespace
