// Fonts, static texts and edit texts; long texts and large fonts.
#include "FlashTestSupport.h"

#include "flash/FFont.h"
#include "flash/FText.h"
#include "support/SwfWalker.h"

namespace {

using namespace flashtest;
using namespace flash;

// The glyph outline of the font golden: a right triangle.
FShape triangle()
{
    FShape shape;
    // Moves to (0, −100) with fill 1, and the three edges then sum to (0, 0), closing the
    // triangle.
    shape.addRecord(FShapeRecChange::moveTo(0, -100, {.fill1 = 1, .line = 0}));
    shape.addRecord(std::make_unique<FShapeRecEdgeStraight>(100, 0));
    shape.addRecord(std::make_unique<FShapeRecEdgeStraight>(0, 100));
    shape.addRecord(std::make_unique<FShapeRecEdgeStraight>(-100, -100));
    shape.addRecord(std::make_unique<FShapeRecEnd>());
    return shape;
}

TEST(TextTest, Fonts)
{
    // Generator for a glyphless DefineFont2 with the given italic and bold flags.
    auto font = [](bool italic, bool bold) {
        return [=] {
            return bytesOf(FDTDefineFont2("_sans", FFontEncoding::Ansi, {.italic = italic, .bold = bold}));
        };
    };
    // Header 16 0C is 0x0C16, code 48 with length 22. Flags 90 are layout 0x80 and ANSI 0x10, and
    // bold italic sets the two low bits, giving 93. With no glyphs the offset table is only the
    // code-table offset 02 00. Six zero layout bytes and a zero kerning count follow.
    const std::vector<GoldenCase> cases = {
        {"no glyphs: layout and ANSI, code table offset 2, no kerning", font(false, false),
         hex("16 0C 01 00 90 00 05 5F 73 61 6E 73 00 00 02 00 00 00 00 00 00 00 00 00")},
        {"bold italic", font(true, true),
         hex("16 0C 01 00 93 00 05 5F 73 61 6E 73 00 00 02 00 00 00 00 00 00 00 00 00")},
        {"one glyph with bounds",
         [] {
             // One glyph with code 'A', advance 1024 and the triangle's bounds.
             FDTDefineFont2 f("F", FFontEncoding::Ansi, {});
             f.addGlyph(triangle(), 'A', 1024, FRect(0, -100, 100, 0));
             return bytesOf(f);
         },
         hex("29 0C 01 00 90 00 01 46 01 00 04 00 11 00 10 35 00 13 9D 86 4D 96 4D B3 93 80 00 41 00 00 00 "
             "00 00 00 "
             "00 04 40 03 24 E0 00 00 00")},
    };
    expectGolden(cases);
}

TEST(TextTest, StaticTexts)
{
    // Header 4F 08 is code 33 with length 15. In the first case the zero rectangle is 08 00, the
    // default matrix 00, and the widths 01 01. 88 is a style change with the font flag, then font
    // 5 and height F0 00 (240). Then come count 1, one byte holding glyph 0 and advance 0, and the
    // end byte 00.
    const std::vector<GoldenCase> cases = {
        {"one glyph of index 0 and advance 0 gets glyph and advance widths 1",
         [] {
             FDTDefineText2 text(FRect(0, 0, 0, 0), FMatrix());
             text.addRecord(std::make_unique<FTextChangeRecord>(FTextStyle{.fontId = 5, .textHeight = 240}));
             auto glyphs = std::make_unique<FTextGlyphRecord>();
             glyphs->addEntry(0, 0);
             text.addRecord(std::move(glyphs));
             return bytesOf(text);
         },
         hex("4F 08 01 00 08 00 00 01 01 88 05 00 F0 00 01 00 00")},
        {"every change flag, and a negative advance",
         [] {
             FDTDefineText2 text(FRect(0, 0, 1000, 400), FMatrix::translation(20, 40));
             // Flags 8F add color and both offsets to the font flag, and the color is written as
             // RGBA FF FF FF FF.
             text.addRecord(std::make_unique<FTextChangeRecord>(FTextStyle{.fontId = 3,
                                                                           .textHeight = 400,
                                                                           .color = FColor(255, 255, 255),
                                                                           .xOffset = 0,
                                                                           .yOffset = 0}));
             auto glyphs = std::make_unique<FTextGlyphRecord>();
             // Advances 200, 180 and −30 share one signed field wide enough for 200.
             glyphs->addEntry(0, 200);
             glyphs->addEntry(1, 180);
             glyphs->addEntry(2, -30);
             text.addRecord(std::move(glyphs));
             return bytesOf(text);
         },
         hex("65 08 01 00 58 00 7D 00 00 C8 00 0E 51 40 03 11 8F 03 00 FF FF FF FF 00 00 00 00 90 01 03 00 "
             "0C 82 00 "
             "B4 5F FE 20 00")},
        {"a run without glyphs writes no glyph record",
         [] {
             // With no glyph entries both widths are 00, and the style change is followed only by
             // the end byte.
             FDTDefineText2 text(FRect(0, 0, 0, 0), FMatrix());
             text.addRecord(std::make_unique<FTextChangeRecord>(FTextStyle{.fontId = 5, .textHeight = 240}));
             text.addRecord(std::make_unique<FTextGlyphRecord>());
             return bytesOf(text);
         },
         hex("4D 08 01 00 08 00 00 00 00 88 05 00 F0 00 00")},
    };
    expectGolden(cases);
}

TEST(TextTest, EditTexts)
{
    // Generator for an edit text over the rectangle 200..4000, whose encoding is the shared rect
    // below.
    auto edit = [](FDTDefineEditText::Fields f) {
        return [f] { return bytesOf(FDTDefineEditText(FRect(200, 200, 4000, 4000), f)); };
    };
    FDTDefineEditText::Fields loading;
    loading.hasFont = true;
    loading.hasTextColor = true;
    loading.readOnly = true;
    loading.multiline = true;
    loading.wordWrap = true;
    loading.hasText = true;
    loading.noSelect = true;
    loading.hasLayout = true;
    loading.fontId = 1;
    loading.fontHeight = 320;
    loading.textColor = FColor(0, 0, 0);
    loading.leading = 40;
    loading.variableName = "loadingMsg12432";
    loading.initialText = "Loading content...";

    FDTDefineEditText::Fields fontAndText;
    fontAndText.hasFont = true;
    fontAndText.hasText = true;
    fontAndText.fontId = 7;
    fontAndText.fontHeight = 240;
    fontAndText.variableName = "v";
    fontAndText.initialText = "t";

    FDTDefineEditText::Fields outlinesAndLength;
    outlinesAndLength.useOutlines = true;
    outlinesAndLength.border = true;
    outlinesAndLength.password = true;
    outlinesAndLength.hasMaxLength = true;
    outlinesAndLength.maxLength = 8;
    outlinesAndLength.variableName = "p";

    // The bounds in 13-bit fields, with the width 01101 at the top of 68.
    const Bytes rect = hex("68 32 1F 40 0C 87 D0 00");
    // The loading flags ED 30 are 0x80 text, 0x40 word wrap, 0x20 multiline, 0x08 read-only, 0x04
    // color and 0x01 font, then 0x20 layout and 0x10 no-select. Its long header 7F 09 carries
    // length 64, and the layout ends with leading 40 as 28 00. In the third case, 12 09 is
    // password 0x10 and max length 0x02, then border 0x08 and outlines 0x01.
    const std::vector<GoldenCase> cases = {
        {"the loading message", edit(loading),
         concat({hex("7F 09 40 00 00 00 01 00"), rect,
                 hex("ED 30 01 00 40 01 00 00 00 FF 00 00 00 00 00 00 00 28 00"),
                 Bytes{'l', 'o', 'a', 'd', 'i', 'n', 'g', 'M', 's', 'g', '1', '2', '4', '3', '2', 0},
                 hex("4C 6F 61 64 69 6E 67 20 63 6F 6E 74 65 6E 74 2E "
                     "2E 2E 00")})},
        {"only has-font and has-text: flag bytes 81 00", edit(fontAndText),
         concat({hex("54 09 01 00"), rect, hex("81 00 07 00 F0 00 76 00 74 00")})},
        {"outlines, border, password and a maximum length; no initial text", edit(outlinesAndLength),
         concat({hex("50 09 01 00"), rect, hex("12 09 08 00 70 00")})},
    };
    expectGolden(cases);
}

// Glyph records of a DefineText2 body as the player reads them: each record starts aligned, a style
// change carries the glyph count of the run that follows it.
std::vector<std::vector<int>> readRuns(std::span<const std::uint8_t> body)
{
    swftest::BitReader in(body);
    in.skip(2);
    swftest::readRect(in);
    swftest::readMatrix(in);
    // Glyph and advance widths are read once and apply to every run.
    const unsigned glyphBits = in.u8(), advanceBits = in.u8();
    std::vector<std::vector<int>> runs;
    for (;;) {
        in.align();
        const std::uint8_t flags = in.u8();
        if (flags == 0)
            break;
        EXPECT_NE(flags & 0x80, 0) << "every glyph run follows a style change";
        // Skips the optional fields by flag: font id and height take four bytes, the RGBA color
        // four, and each offset two.
        in.skip((flags & 0x08 ? 4u : 0u) + (flags & 0x04 ? 4u : 0u) + (flags & 0x02 ? 2u : 0u) +
                (flags & 0x01 ? 2u : 0u));
        const std::uint8_t count = in.u8();
        EXPECT_LE(count, 127);
        std::vector<int> run;
        for (unsigned i = 0; i < count; ++i) {
            run.push_back(static_cast<int>(in.bits(glyphBits)));
            // Every test glyph has advance 100, so a wrong advance width shows up here.
            EXPECT_EQ(in.signedBits(advanceBits), 100);
        }
        runs.push_back(run);
    }
    EXPECT_EQ(in.position(), body.size()) << "the end marker closes the body";
    return runs;
}

TEST(TextTest, TextsLongerThan127GlyphsAreWrittenAsSeveralRuns)
{
    for (int length : {127, 128, 300}) {
        // Resets ids so each length produces the same character id and header.
        FObjCollection::resetCharacterIds();
        FDTDefineText2 text(FRect(0, 0, 30000, 240), FMatrix::translation(0, 0));
        text.addRecord(std::make_unique<FTextChangeRecord>(FTextStyle{
            .fontId = 9, .textHeight = 240, .color = FColor(1, 2, 3), .xOffset = 0, .yOffset = 0}));
        auto glyphs = std::make_unique<FTextGlyphRecord>();
        for (int i = 0; i < length; ++i)
            glyphs->addEntry(i % 40, 100);
        text.addRecord(std::move(glyphs));

        const Bytes bytes = bytesOf(text);
        // Code 33 with the short length 63 (7F 08) means a 32-bit length follows, so the body
        // starts after 6 bytes.
        const std::size_t headerSize = bytes[0] == 0x7F && bytes[1] == 0x08 ? 6 : 2;
        const auto runs = readRuns(std::span<const std::uint8_t>(bytes).subspan(headerSize));
        std::vector<int> glyphOrder;
        std::vector<std::size_t> sizes;
        for (const auto& run : runs) {
            sizes.push_back(run.size());
            glyphOrder.insert(glyphOrder.end(), run.begin(), run.end());
        }
        // 300 glyphs make two full runs of 127 plus 300 − 254 = 46.
        const std::vector<std::size_t> expected =
            length == 127
                ? std::vector<std::size_t>{127}
                : (length == 128 ? std::vector<std::size_t>{127, 1} : std::vector<std::size_t>{127, 127, 46});
        EXPECT_EQ(sizes, expected) << length;
        ASSERT_EQ(glyphOrder.size(), static_cast<std::size_t>(length));
        // Runs keep the glyph order i % 40 across the splits.
        for (int i = 0; i < length; ++i)
            EXPECT_EQ(glyphOrder[static_cast<std::size_t>(i)], i % 40);
    }
}

// A glyph of many long edges: about 3 bytes per edge.
FShape bigGlyph(int edges)
{
    FShape shape;
    shape.addRecord(FShapeRecChange::moveTo(0, 0, {.fill1 = 1, .line = 0}));
    for (int i = 0; i < edges; ++i)
        shape.addRecord(std::make_unique<FShapeRecEdgeStraight>(i % 2 ? 40000 : -40000, 0));
    shape.addRecord(std::make_unique<FShapeRecEnd>());
    return shape;
}

TEST(TextTest, FontsBeyond16BitOffsetsUseWideOffsets)
{
    for (bool large : {false, true}) {
        // Resets ids so both passes produce the same tag prefix.
        FObjCollection::resetCharacterIds();
        FDTDefineFont2 font("Big", FFontEncoding::Ansi, {});
        const int glyphs = 3;
        for (int g = 0; g < glyphs; ++g)
            font.addGlyph(bigGlyph(large ? 9000 : 100), static_cast<std::uint16_t>('a' + g), 1000 + g);
        const Bytes bytes = bytesOf(font);
        swftest::BitReader in(bytes);
        const std::uint16_t word = in.u16();
        // The tag code must be 48.
        ASSERT_EQ(word >> 6, 48);
        const std::uint32_t length = (word & 0x3F) == 63 ? in.u32() : word & 0x3F;
        const std::size_t bodyStart = in.position();
        ASSERT_EQ(bodyStart + length, bytes.size());
        in.u16();
        const std::uint8_t flags = in.u8();
        EXPECT_EQ((flags & 0x08) != 0, large) << "wide offsets flag";
        // Skips the language byte, then the name through its length byte.
        in.u8();
        in.skip(in.u8());
        ASSERT_EQ(in.u16(), glyphs);
        // Offsets count from here, the start of the offset table.
        const std::size_t table = in.position();
        std::vector<std::uint32_t> offsets;
        for (int g = 0; g <= glyphs; ++g)
            offsets.push_back(large ? in.u32() : in.u16());
        // The first glyph follows the table of glyphs + 1 entries of 2 or 4 bytes, which is 8 or
        // 16 bytes.
        EXPECT_EQ(offsets[0], (large ? 4u : 2u) * (glyphs + 1));
        for (std::size_t g = 0; g < static_cast<std::size_t>(glyphs); ++g) {
            // each glyph starts with its index widths: fill 1, line 0
            EXPECT_EQ(bytes[table + offsets[g]], 0x10) << g;
            EXPECT_LT(offsets[g], offsets[g + 1]);
        }
        if (large) {
            // In the large pass the code-table offset itself needs more than 16 bits.
            EXPECT_GT(offsets[glyphs], 0xFFFFu);
        }
        // the code table, then the layout with the advances
        swftest::BitReader codes(bytes, table + offsets[glyphs]);
        // ANSI codes take one byte each.
        for (int g = 0; g < glyphs; ++g)
            EXPECT_EQ(codes.u8(), 'a' + g);
        // Skips the six layout bytes ahead of the advance table.
        codes.skip(6);
        for (int g = 0; g < glyphs; ++g)
            EXPECT_EQ(codes.s16(), 1000 + g);
        for (int g = 0; g < glyphs; ++g)
            swftest::readRect(codes);
        EXPECT_EQ(codes.u16(), 0) << "kerning count";
        // The kerning count is the tag's last field, so the reader must end exactly at the end of
        // the bytes.
        EXPECT_EQ(codes.position(), bytes.size());
    }
}

} // namespace
