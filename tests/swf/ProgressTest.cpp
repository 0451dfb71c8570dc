/*
 * Checks that export progress rewrites a single status line, each update starting with a carriage
 * return, when the stream is treated as a terminal, and writes nothing otherwise.
 */
#include <gtest/gtest.h>

#include "swf/Progress.h"

#include <cstdio>
#include <string>

namespace {

// Flushes buffered output and rewinds, so each call rereads everything written so far from the
// start.
std::string contents(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;)
        s.push_back(static_cast<char>(c));
    return s;
}

TEST(ExportProgress, OneLineUpdatedInPlaceOnATerminalAndNothingElsewhere)
{
    std::FILE* shown = std::tmpfile();
    std::FILE* silent = std::tmpfile();
    ASSERT_TRUE(shown && silent);
    {
        swf::ExportProgress on(2, 4, shown, true);
        swf::ExportProgress off(2, 4, silent, false);
        // Scene indices are zero-based and shown one-based; four frames out of four in total give
        // 25, 50, 75 and 100 percent.
        for (std::size_t scene : {0u, 0u, 1u, 1u}) {
            on.frameDone(scene);
            off.frameDone(scene);
        }
    }
    EXPECT_EQ(contents(shown), "\rvemo2swf: exporting scene 1 of 2, frame 1 of 4 (25%)"
                               "\rvemo2swf: exporting scene 1 of 2, frame 2 of 4 (50%)"
                               "\rvemo2swf: exporting scene 2 of 2, frame 3 of 4 (75%)"
                               "\rvemo2swf: exporting scene 2 of 2, frame 4 of 4 (100%)\n");
    EXPECT_EQ(contents(silent), "");
    // A file is not a terminal: the constructor that asks the stream stays quiet.
    {
        swf::ExportProgress asked(1, 1, silent);
        asked.frameDone(0);
    }
    EXPECT_EQ(contents(silent), "");
    std::fclose(shown);
    std::fclose(silent);
}

} // namespace
