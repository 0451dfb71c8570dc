#include <gtest/gtest.h>

#include "ExportFixture.h"

#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/TextActor.h"
#include "platform/FontFace.h"
#include "platform/FontResolver.h"
#include "swf/GlyphProducer.h"
#include "swf/HFGlyph.h"
#include "swf/SwfFont.h"
#include "swf/TextActorSwf.h"

namespace {

using namespace exporttest;
using platform::CurveKind;
using platform::fixedFromUnits;

// A producer with a chosen em square and descent, for the conversions alone.
class FixedProducer : public swf::SwfGlyphProducer {
public:
    FixedProducer(std::int32_t em, std::int32_t descent)
        : SwfGlyphProducer(platform::LogFont{}), em_(em), d_(descent)
    {
    }
    std::optional<swf::ProducedGlyph> makeGlyph(unsigned char code) override
    {
        if (code == 'x')
            return std::nullopt;
        swf::ProducedGlyph g;
        g.advance = code; // any distinct value
        g.shape = swf::HFGlyph(0, 0).toShape();
        return g;
    }
    swf::FontUnitsMetrics fontMetrics() const override { return {}; }

protected:
    std::int32_t emSquare() const override { return em_; }
    std::int32_t descent() const override { return d_; }

private:
    std::int32_t em_, d_;
};

platform::FixedPoint pt(int x, int y)
{
    return {fixedFromUnits(x), fixedFromUnits(y)};
}

TEST(GlyphConversion, OriginOfTheEmBoxAndFlippedAxis)
{
    FixedProducer p(2048, 434);
    EXPECT_EQ(p.toMovieX(fixedFromUnits(0)), 0);
    EXPECT_EQ(p.toMovieY(fixedFromUnits(0)), 806); // ((2048 - 434) × 1024) / 2048 - 1
    EXPECT_EQ(p.toMovieY(fixedFromUnits(2048 - 434)), -1);
    EXPECT_EQ(p.toMovieY(fixedFromUnits(-434)), 1023);
    EXPECT_EQ(p.toMovieX(fixedFromUnits(2048)), 1024);
    // Deltas follow the last value of each axis.
    EXPECT_EQ(p.convertX(fixedFromUnits(100), true), 50);
    EXPECT_EQ(p.convertX(fixedFromUnits(300), false), 100);
}

TEST(GlyphConversion, SplinesLinesPenUpAndClosing)
{
    // Contour 1: start (0, 0); a spline of three points (two controls, then an on-curve point);
    // a line back to the start, so no closing line is added.
    // Contour 2: a triangle whose last point is not its start: a closing line is added.
    platform::GlyphOutline outline = {
        {pt(0, 0),
         {{CurveKind::QuadSpline, {pt(0, 1000), pt(1000, 1000), pt(1000, 0)}},
          {CurveKind::Line, {pt(0, 0)}}}},
        {pt(2000, 0), {{CurveKind::Line, {pt(2000, 400), pt(1600, 0)}}}},
    };
    FixedProducer p(2048, 434);
    std::optional<flash::FShape> shape = swf::glyphShapeFromOutline(p, outline);
    ASSERT_TRUE(shape);

    // Decode the shape's records.
    flash::FSWFStream s;
    shape->setFillBits(1);
    shape->setLineBits(0);
    shape->writeTo(s);
    s.flushBits();
    const auto bytes = s.toBytes();
    std::vector<std::uint8_t> body = {0, 0, 0x08, 0x00, 0, 0}; // id, empty rectangle, no styles
    body.insert(body.end(), bytes.begin(), bytes.end());
    // FShape writes its own index widths first: the body above plays the shape header.
    const Shape decoded = decodeShape(body);
    const auto& r = decoded.records;
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0].kind, ShapeRecord::Move);
    EXPECT_EQ(r[0].x, 0);
    EXPECT_EQ(r[0].y, 806);
    EXPECT_TRUE(r[0].hasFill1);
    EXPECT_EQ(r[0].fill1, 1u);
    // Two curves meeting at the midpoint of the controls (0, 1000) and (1000, 1000) → (250, 306).
    ASSERT_EQ(r[1].kind, ShapeRecord::Curved);
    EXPECT_EQ(r[1].cx, 0);
    EXPECT_EQ(r[1].cy, 306 - 806);
    EXPECT_EQ(r[1].cx + r[1].x, 250);
    EXPECT_EQ(r[1].cy + r[1].y, 306 - 806);
    ASSERT_EQ(r[2].kind, ShapeRecord::Curved);
    EXPECT_EQ(250 + r[2].cx, 500); // the second control
    EXPECT_EQ(250 + r[2].cx + r[2].x, 500);
    EXPECT_EQ(306 + r[2].cy + r[2].y, 806);
    // The line back to the start, and no extra closing line.
    EXPECT_EQ(r[3].kind, ShapeRecord::Straight);
    EXPECT_EQ(r[3].x, -500);
    EXPECT_EQ(r[3].y, 0);
    // Pen up: a move to the next contour's absolute start.
    EXPECT_EQ(r[4].kind, ShapeRecord::Move);
    EXPECT_EQ(r[4].x, 1000);
    EXPECT_EQ(r[4].y, 806);
    EXPECT_FALSE(r[4].hasFill1);
    EXPECT_EQ(r[5].kind, ShapeRecord::Straight);
    EXPECT_EQ(r[6].kind, ShapeRecord::Straight);
    // The closing line back to (1000, 806).
    EXPECT_EQ(r[7].kind, ShapeRecord::Straight);
    EXPECT_EQ(r[7].x, 1000 - 800);
    EXPECT_EQ(r[7].y, 0);
}

TEST(SwfFont, GlyphsSortedByCodeAndLookedUpByIndex)
{
    platform::LogFont lf;
    lf.setFace("Anything");
    lf.weight = 400;
    swf::SwfFont font(lf, std::make_unique<FixedProducer>(2048, 434));
    font.addChars("b\r\na b");
    EXPECT_EQ(font.glyphCount(), 3u); // ' ', 'a', 'b'
    EXPECT_EQ(font.glyphIndex('a'), 1);
    EXPECT_EQ(font.glyphIndex('b'), 2);
    EXPECT_EQ(font.glyphIndex('\n'), -1);
    EXPECT_EQ(font.glyphAdvance(font.glyphIndex('b')), 'b');
    // A character the face lacks gives no glyph and one warning naming it.
    font.addChars("xx");
    EXPECT_EQ(font.glyphIndex('x'), -1);
    testing::internal::CaptureStderr();
    font.warnMissing();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "vemo2swf: warning: font \"\" has no glyph for: x\n");
}

TEST(SwfFont, FacesDifferingOnlyInCaseShareOneFont)
{
    swf::SwfFontDictionary fonts;
    platform::LogFont a, b, bold;
    a.setFace("Arial");
    a.weight = 400;
    b = a;
    b.setFace("ARIAL");
    b.height = 30;
    bold = a;
    bold.weight = 700;
    EXPECT_EQ(&fonts.fontFor(a), &fonts.fontFor(b));
    EXPECT_NE(&fonts.fontFor(a), &fonts.fontFor(bold));
    EXPECT_EQ(fonts.fonts().size(), 2u);
}

// The installed face the font layer picks for Arial.
std::unique_ptr<platform::FontFace> arialFace()
{
    platform::LogFont lf;
    lf.setFace("Arial");
    lf.weight = 400;
    return platform::openFontFace(lf, platform::FontResolver::shared());
}

std::unique_ptr<model::TextActor> textActor(const std::string& text, const std::string& face = "Arial",
                                            int weight = 400, bool italic = false)
{
    auto t = std::make_unique<model::TextActor>(10, 10, 100, 20, 0x0000FF, text);
    platform::LogFont lf = t->font();
    lf.setFace(face);
    lf.weight = weight;
    lf.italic = italic ? 1 : 0;
    t->setFont(lf);
    return t;
}

std::span<const std::uint8_t> firstBody(const swftest::SwfWalker& w, std::uint16_t code)
{
    for (const auto& t : w.tags())
        if (t.code == code)
            return w.body(t);
    return {};
}

TEST(TextExport, ArialEmbedsLiberationSansGlyphsFirstInTheMovie)
{
    auto p = production(1, 40, 200, 100);
    mainLayer(*p).addActor(textActor("ba"));
    mainLayer(*p).addActor(textActor("", "arial")); // shares the font; an empty text needs a space
    swftest::SwfWalker w(exportBytes(std::move(p)));
    ASSERT_TRUE(w.undefinedReferences().empty());

    // The font is the first object of the movie, with id 1; "_sans" follows with id 2.
    const auto& tags = w.tags();
    std::vector<std::uint16_t> fontIds;
    for (const auto& t : tags)
        if (t.code == 48)
            fontIds.push_back(definedId(w, t));
    ASSERT_EQ(fontIds.size(), 2u);
    EXPECT_EQ(fontIds[0], 1);
    EXPECT_EQ(fontIds[1], 2);

    const auto font = firstBody(w, 48);
    swftest::BitReader in(font);
    EXPECT_EQ(in.u16(), 1);
    const std::uint8_t flags = in.u8();
    EXPECT_EQ(flags, 0x90); // layout, ANSI, not bold, not italic
    in.u8();
    const unsigned nameLength = in.u8();
    std::string name;
    for (unsigned i = 0; i < nameLength; ++i)
        name.push_back(static_cast<char>(in.u8()));
    EXPECT_EQ(name, "Arial");
    EXPECT_EQ(in.u16(), 3); // ' ', 'a', 'b'

    // Advances come from Liberation Sans, scaled to the cell and to 1024 units.
    auto face = arialFace();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->familyName(), "Liberation Sans");
}

TEST(TextExport, BoldItalicRequestGivesTheFlagsAndAnotherOutline)
{
    auto plain = production(1, 40, 200, 100);
    mainLayer(*plain).addActor(textActor("a"));
    auto styled = production(1, 40, 200, 100);
    mainLayer(*styled).addActor(textActor("a", "Arial", 700, true));
    swftest::SwfWalker a(exportBytes(std::move(plain), "plain"));
    swftest::SwfWalker b(exportBytes(std::move(styled), "styled"));
    const auto fa = firstBody(a, 48), fb = firstBody(b, 48);
    ASSERT_FALSE(fa.empty());
    ASSERT_FALSE(fb.empty());
    EXPECT_EQ(fb[2], 0x93);
    EXPECT_NE(std::vector<std::uint8_t>(fa.begin() + 3, fa.end()),
              std::vector<std::uint8_t>(fb.begin() + 3, fb.end()));
}

TEST(TextExport, MultiLineTextIsAReadOnlyFieldWithItsLines)
{
    auto multi = std::make_unique<model::MultiLineTextActor>();
    multi->setPosition(0, 0, 1, false);
    multi->setLines({"a\r", "b"});
    auto p = production(1, 40, 200, 100);
    mainLayer(*p).addActor(std::move(multi));
    swftest::SwfWalker w(exportBytes(std::move(p)));
    // The second edit text is the multi-line field (the first is the loading message).
    std::vector<swftest::Tag> fields;
    for (const auto& t : w.tags())
        if (t.code == 37)
            fields.push_back(t);
    ASSERT_EQ(fields.size(), 2u);
    const auto body = w.body(fields[1]);
    swftest::BitReader in(body);
    in.u16();
    swftest::readRect(in);
    in.align();
    const std::uint8_t f1 = in.u8(), f2 = in.u8();
    EXPECT_EQ(f1, 0x80 | 0x20 | 0x08 | 0x04 | 0x01); // has-text, multiline, read-only, color, font
    EXPECT_EQ(f2, 0x20 | 0x10 | 0x01);               // layout, no-select, outlines
    in.u16();
    const std::uint16_t height = in.u16();
    in.skip(4);
    in.u8();
    in.skip(6);
    EXPECT_EQ(in.u16(), height); // leading equals the font height
    EXPECT_EQ(in.string(), "a1");
    EXPECT_EQ(in.string(), "a\nb\n");
}

} // namespace

namespace {

struct TextDefinition {
    swftest::Rect bounds;
    swftest::Matrix matrix;
    std::uint16_t id = 0;
};

TextDefinition firstText(const swftest::SwfWalker& w)
{
    TextDefinition d;
    for (const auto& t : w.tags())
        if (t.code == 33) {
            swftest::BitReader in(w.body(t));
            d.id = in.u16();
            d.bounds = swftest::readRect(in);
            in.align();
            d.matrix = swftest::readMatrix(in);
            return d;
        }
    ADD_FAILURE() << "no static text";
    return d;
}

TEST(TextExport, AlignedTextSitsAtItsPlaceInTheBox)
{
    // A box from x = 10 to 110 pixels (200 to 2200 twips), 20 pixels high.
    struct Case {
        std::int8_t alignment;
        const char* what;
    };
    for (const Case& c : {Case{-1, "left"}, Case{0, "centred"}, Case{1, "right"}}) {
        SCOPED_TRACE(c.what);
        auto text = textActor("ab");
        text->setAlignment(c.alignment);
        auto p = production(1, 40, 200, 100);
        mainLayer(*p).addActor(std::move(text));
        swftest::SwfWalker w(exportBytes(std::move(p)));
        const TextDefinition d = firstText(w);
        EXPECT_EQ(d.bounds.ymax - d.bounds.ymin, 400); // the box's height
        EXPECT_EQ(d.matrix.translateX, d.bounds.xmin);
        EXPECT_EQ(d.matrix.translateY, d.bounds.ymin);
        const Placement placed = firstPlacementOf(w, d.id);
        // At its design size the text is drawn at its own width, give or take the rounding of that
        // width to whole pixels.
        const double sx = placed.matrix.hasScale ? placed.matrix.scaleX / 65536.0 : 1.0;
        const double sy = placed.matrix.hasScale ? placed.matrix.scaleY / 65536.0 : 1.0;
        EXPECT_NEAR(sx, 1.0, 0.06);
        EXPECT_NEAR(sy, 1.0, 0.001);
        const int left = placed.matrix.translateX + static_cast<int>(d.bounds.xmin * sx);
        const int right = placed.matrix.translateX + static_cast<int>(d.bounds.xmax * sx);
        const int width = right - left;
        EXPECT_GT(width, 100);
        EXPECT_LT(width, 2000);
        if (c.alignment == -1) {
            EXPECT_NEAR(left, 200, 20);
        } else if (c.alignment == 0) {
            EXPECT_NEAR((left + right) / 2, 1200, 20);
        } else {
            EXPECT_NEAR(right, 2200, 20);
        }
        // Vertically the text fills the box.
        EXPECT_NEAR(placed.matrix.translateY + d.bounds.ymin, 200, 20);
    }
}

TEST(TextExport, AdvancesAreThoseOfTheResolvedFace)
{
    auto p = production(1, 40, 200, 100);
    mainLayer(*p).addActor(textActor("iW"));
    swftest::SwfWalker w(exportBytes(std::move(p)));
    // The font's layout: after the offsets, shapes and codes come ascent, descent, leading and one
    // advance per glyph. Read them from the end of the definition instead of walking the shapes:
    // glyph count g, then the advance table sits before g rectangles and the kerning count.
    const auto body = firstBody(w, 48);
    swftest::BitReader in(body);
    in.u16();
    in.u8();
    in.u8();
    in.skip(in.u8());
    const std::uint16_t count = in.u16();
    ASSERT_EQ(count, 2u); // 'W' (0x57) before 'i' (0x69)
    std::vector<std::uint16_t> offsets;
    for (unsigned i = 0; i < count; ++i)
        offsets.push_back(in.u16());
    const std::uint16_t codeTable = in.u16();
    const size_t tableStart = 2 + 1 + 1 + 1 + 5 + 2; // id, flags, reserved, name length, "Arial", count
    swftest::BitReader layout(body, tableStart + codeTable + count);
    layout.s16();
    layout.s16();
    layout.s16();
    const int advanceW = layout.s16(), advanceI = layout.s16();

    auto face = arialFace();
    ASSERT_TRUE(face);
    const double ratio = static_cast<double>(*face->advance('W')) / *face->advance('i');
    EXPECT_NEAR(static_cast<double>(advanceW) / advanceI, ratio, 0.02);
    // On the 1024-unit em the cell scaling leaves W a little under an em.
    EXPECT_GT(advanceW, 800);
    EXPECT_LT(advanceW, 1024);
}

} // namespace
