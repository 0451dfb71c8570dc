// Movies of the first versions, as other tools wrote them: DefineShape with RGB colors placed by
// PlaceObject and taken away by RemoveObject, DefineText with DefineFont and DefineFontInfo glyphs,
// DefineButton in its up state with DefineButtonCxform, and masks (placements with a clip depth).
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

#include "flash/FSWFStream.h"
#include "flash/FShapeRecords.h"

namespace {

using namespace rendertest;

// Shape records of a square from (x, y) of `side` units, filled with style 1, then the end; with
// fill bits 1 and line bits 0 as the first byte.
Bytes squareRecords(int x, int y, int side)
{
    flash::FSWFStream out;
    out.writeU8(0x10);
    flash::FIndexWidths widths{1, 0};
    flash::FShapeRecChange::moveTo(x, y, {.fill0 = std::nullopt, .fill1 = 1})->writeTo(out, widths);
    flash::FShapeRecEdgeStraight(side, 0).writeTo(out, widths);
    flash::FShapeRecEdgeStraight(0, side).writeTo(out, widths);
    flash::FShapeRecEdgeStraight(-side, 0).writeTo(out, widths);
    flash::FShapeRecEdgeStraight(0, -side).writeTo(out, widths);
    flash::FShapeRecEnd().writeTo(out, widths);
    out.flushBits();
    return out.toBytes();
}

const Bytes kStageRect{0x68, 0x00, 0x0F, 0xA0, 0x00, 0x03, 0xE8, 0x00};

// DefineShape (version 1): one solid RGB fill, no lines, a square.
Bytes defineShape(std::uint16_t id, std::array<std::uint8_t, 3> rgb, int x, int y, int side)
{
    Bytes body = u16(id);
    append(body, kStageRect);
    append(body, {1, 0x00, rgb[0], rgb[1], rgb[2], 0});
    append(body, squareRecords(x, y, side));
    return tag(2, body);
}

// PlaceObject (version 1): character, depth, identity matrix.
Bytes placeObject(std::uint16_t id, std::uint16_t depth)
{
    Bytes body = u16(id);
    append(body, u16(depth));
    body.push_back(0);
    return tag(4, body);
}

// PlaceObject2 of a new character, with a clip depth when given.
Bytes placeObject2(std::uint16_t id, std::uint16_t depth, std::uint16_t clipDepth = 0)
{
    Bytes body{static_cast<std::uint8_t>(clipDepth ? 0x42 : 0x02)};
    append(body, u16(depth));
    append(body, u16(id));
    if (clipDepth)
        append(body, u16(clipDepth));
    return tag(26, body);
}

constexpr std::array<int, 3> kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 160, 0};

TEST(OlderTags, ShapesArePlacedRemovedAndMasked)
{
    Bytes tags = defineShape(1, {255, 0, 0}, 0, 0, 2000);  // the whole stage, red
    append(tags, defineShape(2, {0, 0, 0}, 0, 0, 1000));   // the top-left quarter: the mask
    append(tags, defineShape(3, {0, 0, 255}, 0, 0, 2000)); // the whole stage, blue, under the mask
    append(tags, placeObject(1, 1));
    append(tags, placeObject2(2, 2, 3));
    append(tags, placeObject2(3, 3));
    append(tags, showFrame());
    append(tags, tag(5, [] {
               Bytes b = u16(1);
               append(b, u16(1));
               return b;
           }())); // RemoveObject the red
    append(tags, showFrame());

    const Played first(movie(tags, 2), 1);
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_TRUE(first.warnings.list().empty()) << first.warnings.list().front();
    const render::Picture p1 = first.picture();
    EXPECT_EQ(rgbAt(p1, 25, 25), kBlue) << "the masked square shows inside the mask";
    EXPECT_EQ(rgbAt(p1, 75, 75), kRed) << "and nothing of it outside";
    EXPECT_EQ(rgbAt(p1, 75, 25), kRed);

    const Played second(movie(tags, 2), 2);
    const render::Picture p2 = second.picture();
    EXPECT_EQ(rgbAt(p2, 25, 25), kBlue);
    EXPECT_EQ(rgbAt(p2, 75, 75), kWhite) << "the red square was removed";
}

TEST(OlderTags, TextIsDrawnWithItsFontsGlyphs)
{
    // A font of one glyph, a square above the baseline, for the character 'A'.
    Bytes font = u16(1);
    append(font, u16(2));
    append(font, squareRecords(0, -1024, 1024));
    Bytes info = u16(1);
    append(info, {4, 'T', 'e', 's', 't', 0x00, 'A'});
    // DefineText: its own bounds and identity matrix, glyph bits 8, advance bits 16; one record
    // with font, color, x, y and height, then one glyph.
    Bytes text = u16(2);
    append(text, kStageRect);
    text.push_back(0); // matrix
    append(text, {8, 16});
    append(text, {0x8F});
    append(text, u16(1));
    append(text, {0, 160, 0});
    append(text, u16(200));  // x: 10 pixels
    append(text, u16(1400)); // y: the baseline at 70 pixels
    append(text, u16(400));  // height: 20 pixels
    append(text, {1, 0, 0x01, 0x90, 0});
    Bytes tags = tag(10, font);
    append(tags, tag(13, info));
    append(tags, tag(11, text));
    append(tags, placeObject(2, 1));
    append(tags, showFrame());
    const Played played(movie(tags));
    ASSERT_TRUE(played.error.empty()) << played.error;
    const render::Picture p = played.picture();
    EXPECT_EQ(rgbAt(p, 20, 60), kGreen) << "inside the glyph";
    EXPECT_EQ(rgbAt(p, 20, 45), kWhite) << "above it";
    EXPECT_EQ(rgbAt(p, 35, 60), kWhite) << "past its advance";
}

TEST(OlderTags, ButtonsShowTheirUpStateWithTheirColorTransform)
{
    Bytes tags = defineShape(1, {255, 255, 255}, 0, 0, 1000);
    // DefineButton: the shape in the up state at depth 1, the same moved right in the over state.
    Bytes button = u16(2);
    append(button, {0x01});
    append(button, u16(1));
    append(button, u16(1));
    button.push_back(0);
    append(button, {0x02});
    append(button, u16(1));
    append(button, u16(2));
    append(button, {0x16, 0xFA, 0x00, 0x00}); // matrix: a translation by (1000, 0) twips
    button.push_back(0);                      // the end of the records; no actions
    append(tags, tag(7, button));
    // DefineButtonCxform: the up record's white made red (multiply green and blue by 0).
    Bytes cxform = u16(2);
    append(cxform, {0x69, 0x00, 0x00, 0x00, 0x00}); // multiply terms only, 10-bit fields: 256, 0, 0
    append(tags, tag(23, cxform));
    append(tags, placeObject(2, 1));
    append(tags, showFrame());
    const Played played(movie(tags));
    ASSERT_TRUE(played.error.empty()) << played.error;
    const render::Picture p = played.picture();
    EXPECT_EQ(rgbAt(p, 25, 25), kRed) << "the up state, transformed";
    EXPECT_EQ(rgbAt(p, 75, 25), kWhite) << "the over state is not shown";
}

} // namespace
