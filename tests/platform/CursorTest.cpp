/*
 * Checks that WaitCursor tells the backend to show the wait cursor only for the outermost of
 * nested instances. It also checks that the cursor is turned off again when that instance ends,
 * including when an exception unwinds it, and that ScopedCursorBackend installs a backend only for
 * its own scope.
 */
#include <gtest/gtest.h>

#include "platform/Cursor.h"

#include <vector>

namespace {

// Records each setWait argument in call order, so the test can compare the whole sequence of on
// and off.
struct RecordingCursor : platform::CursorBackend {
    std::vector<bool> calls;
    void setWait(bool wait) override { calls.push_back(wait); }
};

TEST(Cursor, WaitCursorShowsOnceForNestedLoadsAndRestoresAfterTheOutermost)
{
    EXPECT_EQ(platform::cursorBackend(), nullptr);
    {
        platform::WaitCursor nothingToShow; // no backend: does nothing
    }
    RecordingCursor cursor;
    {
        platform::ScopedCursorBackend inForce(cursor);
        {
            platform::WaitCursor outer;
            EXPECT_EQ(cursor.calls, std::vector<bool>{true});
            {
                platform::WaitCursor inner;
            }
            EXPECT_EQ(cursor.calls, std::vector<bool>{true});
        }
        EXPECT_EQ(cursor.calls, (std::vector<bool>{true, false}));
        try {
            platform::WaitCursor during;
            throw 1;
        } catch (int) {
        }
        EXPECT_EQ(cursor.calls, (std::vector<bool>{true, false, true, false}));
    }
    EXPECT_EQ(platform::cursorBackend(), nullptr);
}

} // namespace
