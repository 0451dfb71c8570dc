// Reading back what a worker printed: the success line, warnings, notes and the failure line.
#include <gtest/gtest.h>

#include "app/batch/WorkerOutput.h"

namespace {

// Each case gives a line and whether it should be read at all; the counts are checked only for
// lines that are read. The singular forms ("1 byte", "1 scene") are accepted, and a path that
// holds "': " of its own still reads. A byte count of 5000000000 does not fit in 32 bits. A line
// is refused if it lacks the warnings count, has a non-numeric count, has text after the last
// count, lacks the "vemo2swf: " prefix or has an unquoted path.
TEST(WorkerOutput, ReadsTheSuccessLineInItsForms)
{
    const struct {
        const char* line;
        bool read;
        std::uint64_t bytes;
        int scenes, frames, warnings;
    } cases[] = {
        {"vemo2swf: wrote '/out/a.swf': 14658 bytes, 4 scenes, 230 frames, 0 warnings", true, 14658, 4, 230,
         0},
        {"vemo2swf: wrote '/out/a.swf': 1 byte, 1 scene, 1 frame, 1 warning", true, 1, 1, 1, 1},
        {"vemo2swf: wrote '/out/it's here': 9.swf': 20 bytes, 2 scenes, 3 frames, 2 warnings", true, 20, 2, 3,
         2},
        {"vemo2swf: wrote '/o/a b.swf': 5000000000 bytes, 0 scenes, 0 frames, 0 warnings", true, 5000000000u,
         0, 0, 0},
        {"vemo2swf: wrote '/out/a.swf': 20 bytes, 2 scenes, 3 frames", false, 0, 0, 0, 0},
        {"vemo2swf: wrote '/out/a.swf': many bytes, 2 scenes, 3 frames, 0 warnings", false, 0, 0, 0, 0},
        {"vemo2swf: wrote '/out/a.swf': 20 bytes, 2 scenes, 3 frames, 0 warnings and more", false, 0, 0, 0,
         0},
        {"wrote '/out/a.swf': 20 bytes, 2 scenes, 3 frames, 0 warnings", false, 0, 0, 0, 0},
        {"vemo2swf: wrote /out/a.swf: 20 bytes, 2 scenes, 3 frames, 0 warnings", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto m = app::parseWrittenLine(c.line);
        // ASSERT stops this case on a mismatch, so an unread line is never dereferenced below.
        ASSERT_EQ(m.has_value(), c.read);
        if (m) {
            EXPECT_EQ(m->bytes, c.bytes);
            EXPECT_EQ(m->scenes, c.scenes);
            EXPECT_EQ(m->frames, c.frames);
            EXPECT_EQ(m->warnings, c.warnings);
        }
    }
}

TEST(WorkerOutput, SortsTheLinesOfAWholeRun)
{
    // The run mixes a note, a warning ended by "\r\n", a sanitizer line, a blank line, a second
    // warning, the failure line and the success line.
    const app::WorkerOutput out =
        app::parseWorkerOutput("vemo2swf: note: font 'MS Sans Serif' is drawn with Liberation Sans\n"
                               "vemo2swf: warning: picture 'a.jpg' not found\r\n"
                               "==123==ERROR: AddressSanitizer: heap-use-after-free\n"
                               "\n"
                               "vemo2swf: warning: menu item 'Play' does nothing\n"
                               "vemo2swf: cannot export 'x.vmd': the file is damaged\n"
                               "vemo2swf: wrote '/o/x.swf': 10 bytes, 1 scene, 2 frames, 2 warnings");
    // Warnings keep their order and lose their "vemo2swf: warning: " prefix. The "\r" is gone too.
    EXPECT_EQ(out.warnings,
              (std::vector<std::string>{"picture 'a.jpg' not found", "menu item 'Play' does nothing"}));
    EXPECT_EQ(out.error, "cannot export 'x.vmd': the file is damaged");
    ASSERT_TRUE(out.written);
    EXPECT_EQ(out.written->frames, 2);
    // Only the sanitizer line lands here: the note and the blank line are in no list.
    EXPECT_EQ(out.otherLines,
              std::vector<std::string>{"==123==ERROR: AddressSanitizer: heap-use-after-free"});

    // Empty output gives no success line and an empty error.
    const app::WorkerOutput nothing = app::parseWorkerOutput("");
    EXPECT_FALSE(nothing.written);
    EXPECT_TRUE(nothing.error.empty());
}

} // namespace
