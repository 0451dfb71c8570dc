// The width of a line of text in pixels, as Windows measures it for a font description: the menus
// size their labels with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

class FontFace;
class FontResolver;
struct LogFont;

// The cell height in pixels assumed for a font description of height 0 (the height of the
// Windows system font on a 96-dpi display).
constexpr std::int32_t kDefaultCellHeight = 16;

// The width in pixels of Windows-1252 text in the face at a LOGFONT height: negative = the em height
// in pixels, positive = the cell height (ascent + descent) in pixels, 0 = kDefaultCellHeight. Each
// glyph's advance is scaled to that size and rounded to whole pixels (halves up), as the screen
// spaces glyphs, and the rounded advances are summed. Characters the face has no glyph for add
// nothing (they are not drawn either).
int textExtent(const FontFace& face, std::int32_t height, std::string_view text);

// The same for a font description, resolved through the resolver. Throws FontError when no font
// can be opened for it.
int textExtent(const LogFont& font, std::string_view text, FontResolver& resolver);

} // namespace platform
