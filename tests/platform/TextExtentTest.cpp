/*
 * Tests textExtent, which measures a string's width in pixels on a font face opened once for the
 * whole suite from a request for Arial. A negative height asks for that many pixels per em; a
 * positive one asks for that many pixels of cell (ascent plus descent); zero asks for the default
 * cell height. At exactly the em square, or exactly the cell, pixels equal font units, so the
 * width is the plain sum of the glyph advances. Bytes with no glyph add nothing. A LogFont can
 * also be resolved and measured at its own height and weight.
 */
#include <gtest/gtest.h>

#include "platform/FontFace.h"
#include "platform/FontResolver.h"
#include "platform/LogFont.h"
#include "platform/TextExtent.h"

namespace {

platform::LogFont arial(int height)
{
    platform::LogFont f;
    f.height = height;
    f.weight = 400;
    f.setFace("Arial");
    return f;
}

class TextExtent : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        resolver_ = new platform::FontResolver;
        // The suite keeps the face as a raw pointer and deletes it in TearDownTestSuite, before
        // the resolver.
        face_ = platform::openFontFace(arial(0), *resolver_).release();
    }
    static void TearDownTestSuite()
    {
        delete face_;
        delete resolver_;
    }
    static int sumOfAdvances(std::string_view text)
    {
        int sum = 0;
        for (char c : text)
            sum += face_->advance(static_cast<unsigned char>(c)).value_or(0);
        return sum;
    }
    static platform::FontResolver* resolver_;
    static platform::FontFace* face_;
};

platform::FontResolver* TextExtent::resolver_ = nullptr;
platform::FontFace* TextExtent::face_ = nullptr;

TEST_F(TextExtent, AtTheEmSquareOrTheCellHeightPixelsAreFontUnits)
{
    const platform::FontMetrics& m = face_->metrics();
    const char* text = "Menu item Wy\xE9";
    EXPECT_EQ(platform::textExtent(*face_, -m.emSquare, text), sumOfAdvances(text));
    EXPECT_EQ(platform::textExtent(*face_, m.ascent + m.descent, text), sumOfAdvances(text));
}

TEST_F(TextExtent, WidthGrowsWithTheHeight)
{
    const char* text = "Products and services";
    int at12 = platform::textExtent(*face_, -12, text);
    int at24 = platform::textExtent(*face_, -24, text);
    EXPECT_GT(at12, 0);
    // each glyph's width is rounded on its own, so doubling is exact only within one pixel a glyph
    EXPECT_NEAR(at24, 2 * at12, 21);
    EXPECT_NEAR(at24, 24.0 * sumOfAdvances(text) / face_->metrics().emSquare, 21);
}

TEST_F(TextExtent, PositiveHeightIsTheCellHeightNegativeTheEmHeight)
{
    const platform::FontMetrics& m = face_->metrics();
    const char* text = "Home Contact";
    // A cell of 2288 units is 1.117 ems for Liberation Sans: a cell height of 29 pixels is an em of
    // about 26, so the same number means smaller text when positive.
    int cell = m.ascent + m.descent;
    EXPECT_LT(platform::textExtent(*face_, 29, text), platform::textExtent(*face_, -29, text));
    // The 12 allowed is one pixel for each character of "Home Contact".
    EXPECT_NEAR(platform::textExtent(*face_, 29, text),
                platform::textExtent(*face_, -(29 * m.emSquare / cell), text), 12);
    EXPECT_EQ(platform::textExtent(*face_, 0, text),
              platform::textExtent(*face_, platform::kDefaultCellHeight, text));
}

TEST_F(TextExtent, CharactersWithoutGlyphsAddNothing)
{
    EXPECT_EQ(platform::textExtent(*face_, -20,
                                   "A\x81"
                                   "B"),
              platform::textExtent(*face_, -20, "AB"));
    EXPECT_EQ(platform::textExtent(*face_, -20, ""), 0);
}

TEST_F(TextExtent, ALogFontIsResolvedAndMeasuredAtItsHeight)
{
    EXPECT_EQ(platform::textExtent(arial(-20), "Hello", platform::FontResolver::shared()),
              platform::textExtent(*face_, -20, "Hello"));
    platform::LogFont bold = arial(-20);
    bold.weight = 700;
    // Weight 700 resolves to a bold face, which is wider than the regular face at the same height.
    EXPECT_GT(platform::textExtent(bold, "Hello", *resolver_), platform::textExtent(*face_, -20, "Hello"));
}

} // namespace
