/*
 * Checks that literalLabel doubles each @, which FLTK reads as a symbol mark in a label, and
 * leaves other text alone.
 */
#include <gtest/gtest.h>

#include "app/window/FltkLabel.h"

namespace {

TEST(FltkLabel, AtSignsAreDoubledSoTheyShowAsThemselves)
{
    EXPECT_EQ(app::literalLabel(""), "");
    EXPECT_EQ(app::literalLabel("/tmp/show.vmd"), "/tmp/show.vmd");
    EXPECT_EQ(app::literalLabel("@home/a@b"), "@@home/a@@b");
}

} // namespace
