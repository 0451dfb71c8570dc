// The tests' main: GoogleTest, with message boxes recorded instead of printed unless a test
// installs a backend of its own.
#include <gtest/gtest.h>

#include "platform/MessageBox.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    platform::RecordingMessageBoxes quiet;
    platform::setMessageBoxBackend(&quiet);
    return RUN_ALL_TESTS();
}
