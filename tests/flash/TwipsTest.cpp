// Twips from and to pixels: fractions round to the nearest twip with halves up (also below zero),
// whole pixels back drop their fraction toward zero.
#include <gtest/gtest.h>

#include "flash/Twips.h"

namespace {

using flash::Twips;

TEST(TwipsTest, PixelsToTwipsAndBack)
{
    const struct {
        float pixels;
        std::int32_t twips;
    } rounded[] = {
        // Binary fractions, so that the halves are exact.
        {0.0f, 0},      {1.0f, 20},   {0.125f, 3},    {-0.125f, -2}, {0.0625f, 1},
        {-0.0625f, -1}, {0.1875f, 4}, {-0.1875f, -4}, {-1.0f, -20},  {1e8f, 2000000000},
    };
    for (const auto& c : rounded)
        EXPECT_EQ(Twips::roundedFromPixels(c.pixels).value(), c.twips) << c.pixels << " pixels";

    EXPECT_EQ(Twips::fromPixels(-7).value(), -140);
    EXPECT_EQ(Twips(59).toPixels(), 2);
    EXPECT_EQ(Twips(-59).toPixels(), -2) << "toward zero";
    EXPECT_EQ((Twips(41) / 2).value(), 20);
    EXPECT_EQ((-Twips(41) / 2).value(), -20) << "halves toward zero, as the shapes are centred";
    EXPECT_EQ((Twips(30) - Twips(50) * 2 + Twips(5)).value(), -65);
    EXPECT_LT(Twips(-1), Twips());
}

} // namespace
