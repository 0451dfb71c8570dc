// --from and --to as frames of the playback: a time is the frame on screen then (frame N shows from
// N / rate seconds), a --to time ends before the frame that shows then, a frame is itself.
#include <gtest/gtest.h>

#include "app/render/PlaybackRange.h"

namespace {

using app::PlaybackMoment;

PlaybackMoment ms(double value)
{
    return {std::nullopt, value, std::to_string(static_cast<long long>(value))};
}

PlaybackMoment frame(std::uint64_t n)
{
    return {n, 0, "f" + std::to_string(n)};
}

TEST(PlaybackRange, MomentsBecomeTheFramesOfThePlayback)
{
    const struct {
        std::optional<PlaybackMoment> from, to;
        double rate;
        std::uint64_t first;
        std::optional<std::uint64_t> last;
    } cases[] = {
        {std::nullopt, std::nullopt, 25, 1, std::nullopt},
        // One second at 25 frames a second: frames 25 to 49; 2000 ms is frame 50's start.
        {ms(1000), ms(2000), 25, 25, 49},
        // A time inside a frame: the frame on screen then; to a time inside a frame: that frame.
        {ms(1010), ms(2010), 25, 25, 50},
        // Before frame 1 is on screen, frame 1 is.
        {ms(0), ms(1000), 25, 1, 24},
        {ms(0), ms(41), 25, 1, 1},
        // Times that are whole frames in decimal but not in binary (0.1 s at 10 frames a second).
        {ms(300), ms(700), 10, 3, 6},
        {frame(100), frame(109), 25, 100, 109},
        {frame(7), frame(7), 12, 7, 7},
        {frame(25), ms(2000), 25, 25, 49},
        {ms(1000), frame(30), 25, 25, 30},
        {std::nullopt, frame(3), 25, 1, 3},
        // The largest frame a time names.
        {ms(1e12), std::nullopt, 25, app::kLastPlaybackFrame, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from ? c.from->text : "-") + " to " + (c.to ? c.to->text : "-"));
        const app::FrameSpan span = app::framesBetween(c.from, c.to, c.rate);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.last, c.last);
    }
}

TEST(PlaybackRange, AnEndBeforeTheStartIsRefusedWithBothFrames)
{
    const struct {
        std::optional<PlaybackMoment> from, to;
        const char* message;
    } cases[] = {
        {frame(50), ms(1000),
         "--to 1000 comes before --from f50: the video would start at frame 50 and end at frame 24"},
        {frame(26), ms(1000),
         "--to 1000 comes before --from f26: the video would start at frame 26 and end at frame 24"},
        {ms(1000), frame(24),
         "--to f24 comes before --from 1000: the video would start at frame 25 and end at frame 24"},
        {std::nullopt, ms(40), "--to 40 comes before the movie's first frame"},
        {std::nullopt, ms(0), "--to 0 comes before the movie's first frame"},
    };
    for (const auto& c : cases) {
        try {
            app::framesBetween(c.from, c.to, 25);
            ADD_FAILURE() << "not refused: " << c.message;
        } catch (const app::RangeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The frame --from names and the last --to leaves make a video of one frame.
    EXPECT_EQ(app::framesBetween(frame(25), ms(1001), 25).last, 25u);
}

} // namespace
