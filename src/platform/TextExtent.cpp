/*
 * Measures text by summing each glyph's advance from a FontFace, scaled from font units to pixels
 * and rounded glyph by glyph.
 */
#include "platform/TextExtent.h"

#include "platform/FontFace.h"
#include "platform/FontResolver.h"
#include "platform/LogFont.h"

namespace platform {

int textExtent(const FontFace& face, std::int32_t height, std::string_view text)
{
    // Pixels per font unit = scale / unitsPer.
    const FontMetrics& m = face.metrics();
    std::int64_t cell = std::int64_t{m.ascent} + m.descent;
    // A negative height scales the em square; otherwise the cell is the unit, or the em square
    // when the cell is not positive. Height -12, em square 2048, advance 1139:
    // (1139*12*2+2048)/4096 = 7 pixels.
    std::int64_t scale = height < 0 ? -std::int64_t{height} : height > 0 ? height : kDefaultCellHeight;
    std::int64_t unitsPer = height < 0 || cell <= 0 ? m.emSquare : cell;
    if (unitsPer <= 0)
        return 0;
    std::int64_t width = 0;
    for (char ch : text) {
        auto advance = face.advance(static_cast<unsigned char>(ch));
        if (!advance)
            continue;
        // floor(advance * scale / unitsPer + 1/2); advances are never negative
        width += (*advance * scale * 2 + unitsPer) / (2 * unitsPer);
    }
    return static_cast<int>(width);
}

int textExtent(const LogFont& font, std::string_view text, FontResolver& resolver)
{
    return textExtent(*openFontFace(font, resolver), font.height, text);
}

} // namespace platform
