/*
 * Wraps one FreeType face behind a private Impl: open makes a library instance and a face of their
 * own, picks the charmaps and reads Windows-style metrics once. Each lookup turns a Windows-1252
 * byte into a glyph index through glyphIndex. glyph loads the unscaled outline, moves it to 26.6,
 * applies synthetic bold and slant, converts the points to 16.16, fixes the contour direction and
 * hands them to nativeOutline; advance skips the outline but adds the same bold widening. Every
 * const lookup still changes the face's selected charmap, and glyph also changes its glyph slot.
 */
#include "platform/FontFace.h"
#include "platform/Printable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/FontResolver.h"
#include "platform/LogFont.h"
#include "platform/Text.h"

namespace platform {

namespace {

// Deleters that let unique_ptr release the library and the face with FreeType's own calls.
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Raw font units, unhinted, and outlines only: an embedded bitmap is never loaded in place of the
// outline.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// The OS/2 Windows ascent and descent are preferred; an OS/2 table with version 0xFFFF is treated
// as unusable, so the hhea values are used instead.
FontMetrics readMetrics(FT_Face face)
{
    FontMetrics m;
    m.emSquare = face->units_per_EM;
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    std::int32_t hheaAscent = hhea ? hhea->Ascender : face->ascender;
    // The hhea descender is negative below the baseline; negating it gives the positive descent
    // FontMetrics holds.
    std::int32_t hheaDescent = -(hhea ? hhea->Descender : face->descender);
    // Without an hhea table the line gap is whatever the face height leaves beyond ascent plus
    // descent, never below 0.
    std::int32_t lineGap = hhea ? hhea->Line_Gap : std::max(0, face->height - (hheaAscent + hheaDescent));
    if (os2 && os2->version != 0xFFFF) {
        m.ascent = os2->usWinAscent;
        m.descent = os2->usWinDescent;
    } else {
        m.ascent = hheaAscent;
        m.descent = hheaDescent;
    }
    // For example, an em of 2048 with a Windows ascent of 1854 and descent of 434 gives 1854 + 434
    // - 2048 = 240.
    m.internalLeading = m.ascent + m.descent - m.emSquare;
    // The line gap loses the height the Windows values add beyond hhea's: a gap of 67 with both
    // sums 2288 keeps 67; against an hhea sum of 2200 it gives max(0, 67 - 88) = 0.
    m.externalLeading = std::max(0, lineGap - ((m.ascent + m.descent) - (hheaAscent + hheaDescent)));
    return m;
}

// 26.6 font units to 16.16.
Fixed toFixed(FT_Pos v)
{
    // Going from 26.6 to 16.16 multiplies by 1024 (ten more fraction bits), so the input is first
    // clamped to the Fixed range shifted right by 10, and the product cannot overflow.
    constexpr FT_Pos kMax = std::numeric_limits<Fixed>::max() >> 10;
    constexpr FT_Pos kMin = std::numeric_limits<Fixed>::min() >> 10;
    return static_cast<Fixed>(std::clamp(v, kMin, kMax) * 1024);
}

PointKind kindOf(char tag)
{
    // Any tag that is neither on-curve nor cubic is read as a quadratic control point.
    switch (FT_CURVE_TAG(tag)) {
    case FT_CURVE_TAG_ON:
        return PointKind::OnCurve;
    case FT_CURVE_TAG_CUBIC:
        return PointKind::CubicControl;
    default:
        return PointKind::QuadraticControl;
    }
}

// Turns counter-clockwise contours (PostScript's direction) clockwise (TrueType's). Each contour
// keeps its first point, so that it still starts where it did.
void reverseContours(std::vector<OutlinePoint>& points, const std::vector<int>& ends)
{
    std::size_t first = 0;
    for (int end : ends) {
        auto last = static_cast<std::size_t>(end);
        if (last >= points.size() || last < first)
            return; // malformed; the conversion rejects it
        // Reversing positions first+1 through last keeps the start: the contour [A, B, C, D]
        // becomes [A, D, C, B].
        std::reverse(points.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                     points.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        first = last + 1;
    }
}

GlyphMetrics boxOf(const FT_Outline& outline, std::int32_t advance)
{
    // The outline is in 26.6 here, so each bound is divided by 64 and rounded outward: left and
    // bottom are floored, right and top ceiled.
    GlyphMetrics gm;
    gm.cellIncX = advance;
    // An outline without points keeps the 0 x 0 box at the origin, with only the advance set.
    if (outline.n_points == 0)
        return gm;
    FT_BBox box;
    FT_Outline_Get_BBox(const_cast<FT_Outline*>(&outline), &box);
    auto floorUnits = [](FT_Pos v) {
        return static_cast<std::int32_t>(std::floor(static_cast<double>(v) / 64.0));
    };
    auto ceilUnits = [](FT_Pos v) {
        return static_cast<std::int32_t>(std::ceil(static_cast<double>(v) / 64.0));
    };
    gm.originX = floorUnits(box.xMin);
    gm.originY = ceilUnits(box.yMax);
    // For example, xMin -70 (about -1.09 units) floors to -2 and xMax 640 is exactly 10, so
    // blackBoxX is 12.
    gm.blackBoxX = ceilUnits(box.xMax) - gm.originX;
    gm.blackBoxY = gm.originY - floorUnits(box.yMin);
    return gm;
}

} // namespace

// State of one open face; unicode and symbol are the charmaps chosen by open, and glyphIndex uses
// unicode whenever it is set.
struct FontFace::Impl {
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face; // declared after the library: released before it
    FontMetrics metrics;
    FT_CharMap unicode = nullptr;
    FT_CharMap symbol = nullptr;
    bool bold = false;
    bool italic = false;
    FT_Pos boldStrength = 0; // font units

    // With a Unicode charmap the byte is translated from Windows-1252 first; with a symbol charmap
    // it is tried at 0xF000 + byte, then as the byte itself. Index 0 is .notdef and means no
    // glyph.
    FT_UInt glyphIndex(unsigned char code) const
    {
        if (unicode) {
            // The charmap is selected on every lookup because FT_Get_Char_Index reads the face's
            // current one, which open never sets.
            FT_Set_Charmap(face.get(), unicode);
            return FT_Get_Char_Index(face.get(), cp1252ToUnicode(code));
        }
        if (symbol) {
            FT_Set_Charmap(face.get(), symbol);
            FT_UInt index = FT_Get_Char_Index(face.get(), 0xF000u + code);
            return index ? index : FT_Get_Char_Index(face.get(), code);
        }
        return 0;
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const FontFile& file)
{
    // Each object is handed to impl as soon as it exists, so a later throw still releases it
    // through the unique_ptrs.
    auto impl = std::make_unique<Impl>();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw FontError("cannot start the font engine");
    impl->library.reset(library);
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.faceIndex, &face) != 0)
        throw FontError("cannot read the font file " + platform::quoted(file.path));
    impl->face.reset(face);
    // Bitmap-only faces are refused, since glyphs and metrics are taken from outlines.
    if (!FT_IS_SCALABLE(face))
        throw FontError("the font file " + platform::quoted(file.path) + " holds no outlines");

    // A face whose own cmap table maps only the Microsoft symbol encoding is a symbol font, even when
    // FreeType makes up a Unicode charmap from its glyph names (as it does for PostScript outlines).
    FT_CharMap madeUpUnicode = nullptr;
    // Only the first charmap of each kind is kept; FT_Get_CMap_Format returns -1 for a charmap
    // FreeType made up, which is how fromTable spots a real cmap subtable.
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        bool fromTable = FT_Get_CMap_Format(map) >= 0;
        if (map->encoding == FT_ENCODING_UNICODE && fromTable && !impl->unicode)
            impl->unicode = map;
        else if (map->encoding == FT_ENCODING_UNICODE && !madeUpUnicode)
            madeUpUnicode = map;
        else if (map->encoding == FT_ENCODING_MS_SYMBOL && !impl->symbol)
            impl->symbol = map;
    }
    // The made-up Unicode charmap is used only when the file offers neither a real Unicode charmap
    // nor a symbol one.
    if (!impl->unicode && !impl->symbol)
        impl->unicode = madeUpUnicode;
    impl->metrics = readMetrics(face);
    impl->bold = file.synthesizeBold;
    impl->italic = file.synthesizeItalic;
    if (impl->bold)
        impl->boldStrength = (impl->metrics.emSquare + kBoldDivisor / 2) / kBoldDivisor;
    // The constructor is private, so make_unique cannot reach it and new is used.
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

const FontMetrics& FontFace::metrics() const
{
    return impl_->metrics;
}

std::string FontFace::familyName() const
{
    return impl_->face->family_name ? impl_->face->family_name : "";
}

long FontFace::glyphCount() const
{
    return impl_->face->num_glyphs;
}

bool FontFace::synthesizedBold() const
{
    return impl_->bold;
}

bool FontFace::synthesizedItalic() const
{
    return impl_->italic;
}

bool FontFace::symbolEncoded() const
{
    // True only when open found no Unicode charmap at all, real or made up.
    return !impl_->unicode && impl_->symbol;
}

bool FontFace::hasGlyph(unsigned char code) const
{
    return impl_->glyphIndex(code) != 0;
}

std::optional<Glyph> FontFace::glyph(unsigned char code) const
{
    FT_UInt index = impl_->glyphIndex(code);
    FT_Face face = impl_->face.get();
    // A missing glyph, a failed load or a slot that is not an outline gives nullopt, never a
    // substitute glyph.
    if (index == 0 || FT_Load_Glyph(face, index, kLoadFlags) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return std::nullopt;

    // Work in 26.6 font units so that emboldening and slanting keep their fractions.
    FT_Outline& outline = face->glyph->outline;
    // FT_LOAD_NO_SCALE gives whole font units; multiplying by 64 makes them 26.6, which the
    // emboldening, the shear and boxOf all read.
    for (int i = 0; i < outline.n_points; ++i) {
        outline.points[i].x *= 64;
        outline.points[i].y *= 64;
    }
    // The strength is passed in 26.6 as well; a failed emboldening drops the glyph.
    if (impl_->bold &&
        FT_Outline_EmboldenXY(&outline, impl_->boldStrength * 64, impl_->boldStrength * 64) != 0)
        return std::nullopt;
    if (impl_->italic) {
        // The matrix is 16.16: xx and yy are 1, xy is lround(0.2 * 65536) = 13107, so x gains 0.2
        // * y and baseline points stay in place.
        FT_Matrix shear{0x10000, static_cast<FT_Fixed>(std::lround(kObliqueShear * 0x10000)), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }

    std::vector<OutlinePoint> points(static_cast<std::size_t>(outline.n_points));
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {{toFixed(outline.points[i].x), toFixed(outline.points[i].y)}, kindOf(outline.tags[i])};
    std::vector<int> ends(outline.contours, outline.contours + outline.n_contours);
    // The orientation is read from the emboldened, slanted outline; a PostScript result reverses
    // every contour.
    if (FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_POSTSCRIPT)
        reverseContours(points, ends);
    auto native = nativeOutline(points, ends);
    // A failed conversion by nativeOutline drops the glyph.
    if (!native)
        return std::nullopt;

    Glyph glyph;
    // horiAdvance is in font units under FT_LOAD_NO_SCALE; the bold strength is added once, as
    // advance() does.
    glyph.advance = static_cast<std::int32_t>(face->glyph->metrics.horiAdvance + impl_->boldStrength);
    // The box is taken from the emboldened, slanted outline, so it covers both effects.
    glyph.metrics = boxOf(outline, glyph.advance);
    glyph.outline = std::move(*native);
    return glyph;
}

std::optional<std::int32_t> FontFace::advance(unsigned char code) const
{
    FT_UInt index = impl_->glyphIndex(code);
    FT_Fixed advance = 0;
    // The same load flags give the unscaled advance without loading the outline.
    if (index == 0 || FT_Get_Advance(impl_->face.get(), index, kLoadFlags, &advance) != 0)
        return std::nullopt;
    return static_cast<std::int32_t>(advance + impl_->boldStrength);
}

std::unique_ptr<FontFace> openFontFace(const LogFont& font, FontResolver& resolver)
{
    // FontError comes from resolve when nothing is installed, or from open when the file found
    // cannot be read.
    return FontFace::open(resolver.resolve(font).file);
}

} // namespace platform
