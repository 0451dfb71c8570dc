/*
 * Compares platform::FontFace with the same font read directly through FreeType. It checks the
 * metrics, advances and outlines of the face resolved for Arial, the Windows-1252 byte mapping,
 * and synthetic bold and italic. It also opens two fixture faces: a cubic, symbol-encoded OpenType
 * font and a TrueType font without an OS/2 table. walk flattens outlines into point lists with
 * on-curve flags so they can be compared with FreeType's stored points. cubicCircle and
 * distanceToPolyline give a reference curve for checking quadratic approximations against
 * kCubicTolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/FontFace.h"
#include "platform/FontResolver.h"

namespace {

using platform::CurveKind;
using platform::FixedPoint;
using platform::FontFace;
using platform::FontFile;
using platform::Glyph;

// VEMO_SOURCE_DIR comes from the build, so the fixture fonts are read from the source tree.
const std::string kFixtures = std::string(VEMO_SOURCE_DIR) + "/tests/platform/fonts/";

platform::FontResolver& resolver()
{
    // A single resolver, created on first use, serves every test in this file.
    static platform::FontResolver r;
    return r;
}

FontFile fileFor(const char* face, int weight = 400, bool italic = false)
{
    platform::LogFont f;
    f.weight = weight;
    f.italic = italic ? 1 : 0;
    f.setFace(face);
    // Only the resolved file is returned; tests open faces from it later, sometimes after setting
    // the synthesis flags on it.
    return resolver().resolve(f).file;
}

// The font read with FreeType directly, to compare with.
class Direct {
public:
    explicit Direct(const std::string& path)
    {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Face(library_, path.c_str(), 0, &face_), 0);
    }
    ~Direct()
    {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FT_Face face() const { return face_; }
    FT_GlyphSlot load(FT_ULong unicode) const
    {
        FT_UInt index = FT_Get_Char_Index(face_, unicode);
        EXPECT_NE(index, 0u) << unicode;
        // FT_LOAD_NO_SCALE keeps points and advances in font units, and FT_LOAD_NO_HINTING leaves
        // the points where the font stores them, which is the form FontFace is compared in.
        EXPECT_EQ(FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        return face_->glyph;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

struct Point {
    FixedPoint at;
    bool onCurve;
    bool operator==(const Point&) const = default;
};

// The points of each contour as they are walked: the start, then every record's points.
std::vector<std::vector<Point>> walk(const platform::GlyphOutline& outline)
{
    std::vector<std::vector<Point>> out;
    for (const auto& contour : outline) {
        // The start is on the curve; in a Line record every point is, while in a spline only the
        // last point is and the others are controls.
        std::vector<Point> points{{contour.start, true}};
        for (const auto& record : contour.records)
            for (std::size_t i = 0; i < record.points.size(); ++i)
                points.push_back(
                    {record.points[i], record.kind == CurveKind::Line || i + 1 == record.points.size()});
        out.push_back(std::move(points));
    }
    return out;
}

// A character of the text as the face's code.
constexpr unsigned char ch(char c)
{
    return static_cast<unsigned char>(c);
}

FixedPoint fixed(double x, double y)
{
    // Converts to 16.16 fixed point, rounding to nearest: 1.5 becomes 98304.
    return {static_cast<platform::Fixed>(std::lround(x * 65536)),
            static_cast<platform::Fixed>(std::lround(y * 65536))};
}

struct Vec {
    double x, y;
};

Vec units(FixedPoint p)
{
    return {platform::fixedToDouble(p.x), platform::fixedToDouble(p.y)};
}

// The four cubic curves of a circle as the test font holds them, finely sampled.
std::vector<Vec> cubicCircle(double cx, double cy, double r)
{
    // 0.5522847498 is the usual factor for drawing a quarter circle with one cubic; rounding to
    // whole units matches the fixture, giving k = 166 for radius 300 and 83 for 150.
    const double k = std::round(r * 0.5522847498);
    const Vec arcs[4][4] = {
        {{cx + r, cy}, {cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r}},
        {{cx, cy + r}, {cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy}},
        {{cx - r, cy}, {cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r}},
        {{cx, cy - r}, {cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy}},
    };
    std::vector<Vec> out;
    for (const auto& p : arcs)
        for (int i = 0; i <= 1024; ++i) {
            double t = i / 1024.0, u = 1 - t;
            out.push_back(
                {u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
                 u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y});
        }
    return out;
}

double distanceToPolyline(Vec q, const std::vector<Vec>& line)
{
    // 1e9 stands for no segment yet; a line with fewer than two points returns it unchanged.
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        Vec a = line[i], b = line[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // t projects q onto segment ab and is clamped to 0..1 so the nearest point stays on the
        // segment; a zero-length segment uses its start.
        double t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y));
    }
    return best;
}

std::unique_ptr<FontFace> open(const FontFile& file)
{
    return FontFace::open(file);
}

TEST(FontFace, LiberationSansMetricsAreTheFontsWindowsValues)
{
    FontFile file = fileFor("Arial");
    auto face = open(file);
    Direct direct(file.path);
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(direct.face(), FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);

    const platform::FontMetrics& m = face->metrics();
    EXPECT_EQ(m.emSquare, 2048);
    EXPECT_EQ(m.emSquare, direct.face()->units_per_EM);
    EXPECT_EQ(m.ascent, os2->usWinAscent);
    EXPECT_EQ(m.descent, os2->usWinDescent);
    // Internal leading is the amount by which ascent plus descent exceeds the 2048-unit em.
    EXPECT_EQ(m.internalLeading, m.ascent + m.descent - 2048);
    EXPECT_EQ(m.externalLeading, 67); // what Windows reports for Arial, whose metrics Liberation Sans keeps
    EXPECT_EQ(face->glyphCount(), direct.face()->num_glyphs);
    EXPECT_EQ(face->familyName(), "Liberation Sans");
    EXPECT_FALSE(face->symbolEncoded());
}

TEST(FontFace, AdvancesAndOutlinesAreTheFontsOwnInFontUnits)
{
    FontFile file = fileFor("Arial");
    auto face = open(file);
    Direct direct(file.path);
    int contoursCompared = 0;
    // Every printable ASCII byte from '!' to '~'; space is left out here because it has no
    // outline.
    for (unsigned char c = 0x21; c < 0x7F; ++c) {
        FT_GlyphSlot slot = direct.load(c);
        std::optional<Glyph> glyph = face->glyph(c);
        ASSERT_TRUE(glyph) << c;
        EXPECT_EQ(glyph->advance, slot->metrics.horiAdvance) << c;
        EXPECT_EQ(glyph->metrics.cellIncX, glyph->advance) << c;
        EXPECT_EQ(face->advance(c), glyph->advance) << c;

        // Each contour that starts on the curve is walked point for point as the font stores it.
        auto walked = walk(glyph->outline);
        const FT_Outline& o = slot->outline;
        ASSERT_EQ(walked.size(), static_cast<std::size_t>(o.n_contours)) << c;
        int first = 0;
        for (int k = 0; k < o.n_contours; ++k) {
            std::vector<Point> stored;
            for (int i = first; i <= o.contours[k]; ++i)
                stored.push_back(
                    {fixed(static_cast<double>(o.points[i].x), static_cast<double>(o.points[i].y)),
                     FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON});
            first = o.contours[k] + 1;
            // Contours whose first stored point is a control are skipped, since walk always begins
            // at an on-curve start and the point orders would not line up.
            if (!stored.front().onCurve)
                continue;
            if (!stored.back().onCurve)
                stored.push_back(stored.front()); // a run of controls at the end closes on the start
            EXPECT_EQ(walked[static_cast<std::size_t>(k)], stored) << c << " contour " << k;
            ++contoursCompared;
        }
    }
    // Ensures the loop really compared contours and did not skip every one of them.
    EXPECT_GT(contoursCompared, 100);
}

TEST(FontFace, SpaceIsABlankGlyphWithItsAdvance)
{
    FontFile file = fileFor("Arial");
    auto face = open(file);
    Direct direct(file.path);
    std::optional<Glyph> space = face->glyph(' ');
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->outline.empty());
    EXPECT_EQ(space->advance, direct.load(' ')->metrics.horiAdvance);
    EXPECT_EQ(space->metrics.blackBoxX, 0);
    EXPECT_EQ(space->metrics.blackBoxY, 0);
}

TEST(FontFace, Windows1252BytesFindTheirUnicodeGlyphs)
{
    FontFile file = fileFor("Arial");
    auto face = open(file);
    Direct direct(file.path);
    struct Case {
        unsigned char byte;
        FT_ULong unicode;
    };
    // Windows-1252 maps bytes 0x80 to 0x9F to characters such as the euro sign and Y with
    // diaeresis rather than to C1 controls; 0xE9 and 'A' equal their Unicode code points.
    const Case cases[] = {{0x80, 0x20AC}, {0x9F, 0x0178}, {0x85, 0x2026}, {0xE9, 0x00E9}, {'A', 'A'}};
    for (const Case& c : cases) {
        std::optional<Glyph> glyph = face->glyph(c.byte);
        ASSERT_TRUE(glyph) << int(c.byte);
        EXPECT_EQ(glyph->advance, direct.load(c.unicode)->metrics.horiAdvance) << int(c.byte);
        EXPECT_FALSE(glyph->outline.empty()) << int(c.byte);
    }
    // Bytes that Windows-1252 leaves undefined name control characters the face has no glyph for.
    for (int code : {0x81, 0x8D, 0x00}) {
        const auto missing = static_cast<unsigned char>(code);
        EXPECT_FALSE(face->hasGlyph(missing)) << int(missing);
        EXPECT_FALSE(face->glyph(missing)) << int(missing);
        EXPECT_FALSE(face->advance(missing)) << int(missing);
    }
}

TEST(FontFace, TheBoldItalicFaceHasItsOwnOutlines)
{
    auto regular = open(fileFor("Arial"));
    FontFile boldItalicFile = fileFor("Arial", 700, true);
    auto boldItalic = open(boldItalicFile);
    // The resolver found a real bold italic file, so neither style is synthesized.
    EXPECT_FALSE(boldItalic->synthesizedBold());
    EXPECT_FALSE(boldItalic->synthesizedItalic());
    Direct direct(boldItalicFile.path);
    EXPECT_STREQ(direct.face()->style_name, "Bold Italic");
    EXPECT_NE(regular->glyph('a')->outline, boldItalic->glyph('a')->outline);
}

TEST(FontFace, SyntheticBoldWidensOutlineAndAdvanceKeepingLeftAndBottomEdges)
{
    FontFile file = fileFor("Arial");
    auto regular = open(file);
    file.synthesizeBold = true;
    auto bold = open(file);
    EXPECT_TRUE(bold->synthesizedBold());
    EXPECT_FALSE(bold->synthesizedItalic());
    // The strength is the em divided by 24, rounded to nearest: (2048 + 12) / 24 = 85.
    const int strength = (2048 + 12) / 24; // 85 font units
    for (unsigned char c : {ch('l'), ch('o'), ch('H')}) {
        Glyph r = *regular->glyph(c);
        Glyph b = *bold->glyph(c);
        EXPECT_EQ(b.advance, r.advance + strength) << c;
        EXPECT_EQ(bold->advance(c), b.advance) << c;
        EXPECT_NEAR(b.metrics.blackBoxX, r.metrics.blackBoxX + strength, 1) << c;
        EXPECT_NEAR(b.metrics.blackBoxY, r.metrics.blackBoxY + strength, 1) << c;
        EXPECT_NEAR(b.metrics.originX, r.metrics.originX, 1) << c;
        // originY minus blackBoxY is the bottom edge, so keeping it equal means the glyph grew
        // only rightward and upward.
        EXPECT_NEAR(b.metrics.originY - b.metrics.blackBoxY, r.metrics.originY - r.metrics.blackBoxY, 1) << c;
    }
}

TEST(FontFace, SyntheticItalicSlantsEveryPointAboutTheBaseline)
{
    FontFile file = fileFor("Arial");
    auto regular = open(file);
    file.synthesizeItalic = true;
    auto italic = open(file);
    EXPECT_TRUE(italic->synthesizedItalic());
    for (unsigned char c : {ch('l'), ch('S'), ch('g')}) {
        Glyph r = *regular->glyph(c);
        Glyph i = *italic->glyph(c);
        EXPECT_EQ(i.advance, r.advance);
        auto upright = walk(r.outline);
        auto slanted = walk(i.outline);
        ASSERT_EQ(upright.size(), slanted.size());
        for (std::size_t k = 0; k < upright.size(); ++k) {
            ASSERT_EQ(upright[k].size(), slanted[k].size());
            for (std::size_t n = 0; n < upright[k].size(); ++n) {
                double x = platform::fixedToDouble(upright[k][n].at.x);
                double y = platform::fixedToDouble(upright[k][n].at.y);
                // A slant of 0.2 moves each point right by a fifth of its height, and points below
                // the baseline move left; the 1/32-unit tolerance absorbs fixed-point rounding.
                EXPECT_NEAR(platform::fixedToDouble(slanted[k][n].at.x), x + 0.2 * y, 1.0 / 32) << c;
                EXPECT_EQ(slanted[k][n].at.y, upright[k][n].at.y) << c;
            }
        }
    }
}

TEST(FontFace, CubicSymbolFaceGivesQuadraticClockwiseContours)
{
    auto face = open({kFixtures + "VemoTestCubic.otf"});
    EXPECT_TRUE(face->symbolEncoded());
    const platform::FontMetrics& m = face->metrics();
    EXPECT_EQ(m.emSquare, 1000);
    EXPECT_EQ(m.ascent, 820); // the OS/2 Windows values, not hhea's 800 and 200
    EXPECT_EQ(m.descent, 220);
    // 820 + 220 - 1000 = 40.
    EXPECT_EQ(m.internalLeading, 40);
    EXPECT_EQ(m.externalLeading, 50); // line gap 90 less the 40 that the Windows values add to hhea's

    // 'A' (0xF041 in the symbol charmap): rings of radius 300 and 150 around (500, 350), each drawn
    // with four cubic curves (control points at the nearest whole unit, as the font stores them).
    std::optional<Glyph> ring = face->glyph('A');
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->advance, 1000);
    ASSERT_EQ(ring->outline.size(), 2u);
    const double radius[2] = {300, 150};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::vector<Vec> circle = cubicCircle(500, 350, radius[k]);
        const auto& contour = ring->outline[k];
        FixedPoint from = contour.start;
        double area = 0;
        for (const auto& record : contour.records) {
            ASSERT_EQ(record.kind, CurveKind::QuadSpline);
            ASSERT_EQ(record.points.size(), 2u);
            Vec a = units(from), c = units(record.points[0]), b = units(record.points[1]);
            for (int s = 0; s <= 16; ++s) {
                double t = s / 16.0, u = 1 - t;
                Vec q{u * u * a.x + 2 * u * t * c.x + t * t * b.x,
                      u * u * a.y + 2 * u * t * c.y + t * t * b.y};
                // Each quadratic segment is sampled at 17 points, and each sample must lie within
                // kCubicTolerance of the cubic circle, with a small margin for the sampling.
                EXPECT_LE(distanceToPolyline(q, circle), platform::kCubicTolerance + 1e-3);
            }
            // Shoelace sum over the segment end points; its sign gives the turning direction,
            // negative for clockwise.
            area += a.x * b.y - b.x * a.y;
            from = record.points[1];
        }
        // The last record ends where the contour started, so the contour is closed.
        EXPECT_EQ(from, contour.start);
        // TrueType's direction: the outer contour clockwise, the hole counter-clockwise
        if (k == 0)
            EXPECT_LT(area, 0);
        else
            EXPECT_GT(area, 0);
    }

    std::optional<Glyph> space = face->glyph(' ');
    ASSERT_TRUE(space);
    EXPECT_EQ(space->advance, 250);
    EXPECT_TRUE(space->outline.empty());
    EXPECT_EQ(face->advance('B'), 600);
    EXPECT_FALSE(face->glyph('C'));
}

TEST(FontFace, TrueTypeFaceWithoutOs2TableAndOffCurveStarts)
{
    auto face = open({kFixtures + "VemoTestNoOs2.ttf"});
    const platform::FontMetrics& m = face->metrics();
    EXPECT_EQ(m.emSquare, 1024);
    EXPECT_EQ(m.ascent, 900); // hhea
    EXPECT_EQ(m.descent, 300);
    // 900 + 300 - 1024 = 176.
    EXPECT_EQ(m.internalLeading, 176);
    EXPECT_EQ(m.externalLeading, 100);

    std::optional<Glyph> a = face->glyph('a');
    ASSERT_TRUE(a);
    // Builds a 16.16 point from whole font units.
    auto p = [](int x, int y) { return FixedPoint{x * 65536, y * 65536}; };
    const platform::GlyphOutline expected = {
        {p(200, 0), {{CurveKind::QuadSpline, {p(0, 200), p(200, 400)}}, {CurveKind::Line, {p(400, 200)}}}},
        {p(700, 100),
         {{CurveKind::QuadSpline, {p(600, 100), p(600, 300), p(800, 300), p(800, 100), p(700, 100)}}}},
    };
    EXPECT_EQ(a->outline, expected);
    EXPECT_EQ(a->advance, 900);
    // the black box bounds the curves, not their control points
    EXPECT_EQ(a->metrics.originX, 100);
    EXPECT_EQ(a->metrics.originY, 400);
    // The curves span x from 100 to 800 and y from 0 to 400, giving a 700 by 400 box with its
    // top-left corner at (100, 400). The control point at x = 0 would have made it 800 wide.
    EXPECT_EQ(a->metrics.blackBoxX, 700);
    EXPECT_EQ(a->metrics.blackBoxY, 400);
    EXPECT_FALSE(face->glyph('z'));
    EXPECT_FALSE(face->glyph('A'));
}

TEST(FontFace, AFileThatIsNoFontIsAnError)
{
    // Both a file that is not a font and a missing path raise FontError rather than returning an
    // empty pointer.
    EXPECT_THROW(open({kFixtures + "make_test_fonts.py"}), platform::FontError);
    EXPECT_THROW(open({kFixtures + "missing.ttf"}), platform::FontError);
}

} // namespace
