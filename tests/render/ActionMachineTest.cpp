// The action machine of version-4 movies: what scripts compute and print, as players of these
// movies do (strings and numbers, 1 and 0 for truth, "#ERROR#" for a division by zero), and how
// they steer timelines.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace {

using namespace rendertest;

constexpr std::uint8_t kAdd = 0x0A, kSubtract = 0x0B, kMultiply = 0x0C, kDivide = 0x0D, kEquals = 0x0E,
                       kLess = 0x0F, kAnd = 0x10, kOr = 0x11, kNot = 0x12, kStringEquals = 0x13,
                       kStringLength = 0x14, kStringExtract = 0x15, kToInteger = 0x18, kGetVariable = 0x1C,
                       kSetVariable = 0x1D, kStringAdd = 0x21, kGetProperty = 0x22, kTrace = 0x26,
                       kStringLess = 0x29, kCharToAscii = 0x32, kAsciiToChar = 0x33, kJump = 0x99, kIf = 0x9D,
                       kStop = 0x07;

// What one frame's script traces in a one-frame movie of version `version`.
std::vector<std::string> traced(const Bytes& script, std::uint8_t version = 4)
{
    // A single DoAction followed by ShowFrame makes a one-frame movie; the result is whatever its
    // script traced while it played.
    Bytes tags = doAction(script);
    append(tags, showFrame());
    return Played(movie(tags, 1, version)).traces;
}

// An action list from its parts, with the end marker.
Bytes program(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        append(out, p);
    // A zero byte ends an action list.
    out.push_back(0);
    return out;
}

// Prints a `code` b, for a binary action.
Bytes binary(const char* a, const char* b, std::uint8_t code)
{
    // b is pushed last and so sits on top, yet the result is a op b: "5" minus "7.5" prints -2.5.
    return program({push(a), push(b), op(code), op(kTrace)});
}

Bytes unary(const char* a, std::uint8_t code)
{
    return program({push(a), op(code), op(kTrace)});
}

TEST(ActionMachine, ComputesAsVersion4PlayersDo)
{
    // Worked cases: "2" < "10" compared as strings is false because '2' sorts after '1'; -3.7
    // truncates towards zero to -3; "hello" from position 2 for 3 characters is "ell"; "A" is 65,
    // plus 1 is 66, which is "B".
    const struct {
        const char* what;
        Bytes script;
        const char* printed;
    } cases[] = {
        {"numbers add", binary("1", "2", kAdd), "3"},
        {"a word adds as 0", binary("abc", "2", kAdd), "2"},
        {"fractions print short", binary("1", "4", kDivide), "0.25"},
        {"division by zero", binary("1", "0", kDivide), "#ERROR#"},
        {"subtraction", binary("5", "7.5", kSubtract), "-2.5"},
        {"multiplication", binary("6", "7", kMultiply), "42"},
        {"equal numbers give 1", binary("2", "2.0", kEquals), "1"},
        {"unequal numbers give 0", binary("2", "3", kEquals), "0"},
        {"less", binary("2", "10", kLess), "1"},
        {"strings are compared as strings", binary("2", "10", kStringLess), "0"},
        {"string equality", binary("ab", "ab", kStringEquals), "1"},
        {"and", binary("1", "0", kAnd), "0"},
        {"or", binary("1", "0", kOr), "1"},
        {"concatenation", binary("ab", "cd", kStringAdd), "abcd"},
        {"not", unary("0", kNot), "1"},
        {"length", unary("hello", kStringLength), "5"},
        {"to integer", unary("-3.7", kToInteger), "-3"},
        {"a variable never set is empty", unary("nothing", kGetVariable), ""},
        {"substring from 1", program({push("hello"), push("2"), push("3"), op(kStringExtract), op(kTrace)}),
         "ell"},
        {"character codes",
         program({push("A"), op(kCharToAscii), push("1"), op(kAdd), op(kAsciiToChar), op(kTrace)}), "B"},
        {"variables by path, names in any case",
         program({push("/:x"), push("7"), op(kSetVariable), push("X"), op(kGetVariable), op(kTrace)}), "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(traced(c.script), std::vector<std::string>{c.printed}) << c.what;
}

TEST(ActionMachine, BooleansPrintAsWordsFromVersion5)
{
    // The same comparison that prints "1" in version 4 prints "true" in version 5.
    EXPECT_EQ(traced(binary("2", "2", kEquals), 5), std::vector<std::string>{"true"});
}

TEST(ActionMachine, BranchesLoopAndCount)
{
    // i = 0; do { trace(i); i = i + 1 } while (i < 3)
    Bytes body = push("i");
    append(body, op(kGetVariable));
    append(body, op(kTrace));
    append(body, push("i"));
    append(body, push("i"));
    append(body, op(kGetVariable));
    append(body, push("1"));
    append(body, op(kAdd));
    append(body, op(kSetVariable));
    append(body, push("i"));
    append(body, op(kGetVariable));
    append(body, push("3"));
    append(body, op(kLess));
    // The If's offset counts from the end of the If action, so returning to the start of the body
    // crosses the body and the If's own 5 bytes.
    const int back = -static_cast<int>(body.size()) - 5;
    Bytes script = push("i");
    append(script, push("0"));
    append(script, op(kSetVariable));
    append(script, body);
    append(script, withOffset(kIf, back));
    // A jump over a trace that must not run.
    Bytes skipped = push("skipped");
    append(skipped, op(kTrace));
    // The offset is exactly the size of the skipped bytes, so the jump lands on the end marker.
    append(script, withOffset(kJump, static_cast<int>(skipped.size())));
    append(script, skipped);
    script.push_back(0);
    EXPECT_EQ(traced(script), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(ActionMachine, GotoLabelAndStopSteerTheTimeline)
{
    // Frame 1 goes to the frame labelled "end" (frame 3) and plays; frame 3 stops and prints where
    // it is; frame 2 would print "missed".
    Bytes frame1 = push("end");
    append(frame1, {0x9F, 1, 0, 1}); // GotoFrame2, play
    frame1.push_back(0);
    Bytes frame2 = push("missed");
    append(frame2, op(kTrace));
    frame2.push_back(0);
    Bytes frame3 = op(kStop);
    // GetProperty takes a target and a property number; the target here is empty.
    append(frame3, push(""));
    append(frame3, push("4")); // _currentframe
    append(frame3, op(kGetProperty));
    append(frame3, op(kTrace));
    frame3.push_back(0);
    Bytes tags = doAction(frame1);
    append(tags, showFrame());
    append(tags, doAction(frame2));
    append(tags, showFrame());
    Bytes label{'e', 'n', 'd', 0};
    // The label tag comes before frame 3's actions, so "end" names the third frame.
    append(tags, tag(43, label));
    append(tags, doAction(frame3));
    append(tags, showFrame());
    const Played played(movie(tags, 3), 5);
    EXPECT_EQ(played.traces, std::vector<std::string>{"3"});
    // Frames count from zero here, so 2 is the third frame: the one labelled "end" that stopped.
    EXPECT_EQ(played.player->root().frame, std::optional<std::size_t>(2));
}

TEST(ActionMachine, GetUrlIsPrintedNotFollowed)
{
    Bytes script{0x83};
    // The action's length field counts both strings, each with its terminating zero byte.
    const std::string payload = std::string("https://example.com/") + '\0' + "_blank" + '\0';
    append(script, u16(static_cast<unsigned>(payload.size())));
    script.insert(script.end(), payload.begin(), payload.end());
    script.push_back(0);
    // The trace shows the URL and the window target in place of going to the URL.
    EXPECT_EQ(traced(script), std::vector<std::string>{"GetURL https://example.com/ _blank"});
}

} // namespace
