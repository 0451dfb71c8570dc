/*
 * Converts a text actor's font record between its stored form and a platform LogFont. Face names
 * go through one table in both directions. Heights and style bits are converted according to the
 * file version and to whether the stream is a player stream. read clears the font, chooses the
 * face, decodes the style from either a style byte or an older 32-bit mask, and then rescales the
 * height for older versions. write stores the style byte and, for player streams only, translates
 * the face and scales the height.
 */
#include "model/JavaFont.h"

#include "model/Basics.h"
#include "model/ProductionManager.h"
#include "platform/MulDiv.h"
#include "platform/Text.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <cmath>

namespace model {

namespace {
// One row of the face table, read by both lookups, so a face that is translated one way comes back
// unchanged the other way.
struct FontName {
    const char* java;
    const char* windows;
};
constexpr FontName kNames[] = {
    {"TimesRoman", "Times New Roman"},
    {"Courier", "Courier New"},
    {"Dialog", "System"},
    {"Helvetica", "Arial"},
    {"Symbol", "Symbol"},
};
constexpr const char* kCaption = "Font portability warning";
} // namespace

std::string JavaFont::javaToWindows(const std::string& javaName)
{
    // A case-insensitive scan in table order in which the first matching row wins.
    for (const FontName& n : kNames)
        if (platform::equalsIgnoreCase(javaName, n.java))
            return n.windows;
    notify({"Windows font not found", kCaption});
    return "Times New Roman";
}

std::string JavaFont::windowsToJava(const std::string& windowsName)
{
    for (const FontName& n : kNames)
        if (platform::equalsIgnoreCase(windowsName, n.windows))
            return n.java;
    // The notice lists every Windows face in the table, each on its own line.
    std::string text =
        "The typeface '" + windowsName +
        "' is not a standard Java typeface and will be replaced with the 'Times New Roman' "
        "typeface when playing in the Vemo Applet.\nThe typeface must be one of the following:\n";
    for (const FontName& n : kNames)
        text += std::string("\n") + n.windows;
    notify({text, kCaption});
    return "TimesRoman";
}

std::uint8_t JavaFont::styleOf(const platform::LogFont& font)
{
    std::uint8_t style = 0;
    // Any weight above 400 counts as bold, and applyStyle writes back 700 or 400, so a weight of
    // 600 is stored as bold and returns as 700.
    if (font.weight > 400)
        style |= kStyleBold;
    if (font.italic)
        style |= kStyleItalic;
    if (font.underline)
        style |= kStyleUnderline;
    if (font.strikeOut)
        style |= kStyleStrikeOut;
    return style;
}

void JavaFont::applyStyle(platform::LogFont& font, std::uint8_t style)
{
    font.weight = (style & kStyleBold) ? 700 : 400;
    font.italic = (style & kStyleItalic) ? 1 : 0;
    font.underline = (style & kStyleUnderline) ? 1 : 0;
    font.strikeOut = (style & kStyleStrikeOut) ? 1 : 0;
}

void JavaFont::read(ufos::ObjInputStream& in, platform::LogFont& font)
{
    const int v = in.version();
    // The font is reset before reading, so any field that is not read keeps its default, and
    // charSet is fixed at 1.
    font = platform::LogFont{};
    font.charSet = 1;
    const std::string face = in.readString();
    font.setFace(in.isPlayer() || v < 81 ? javaToWindows(face) : face);
    std::uint8_t style;
    if (v >= 50) {
        style = in.readU8();
    } else {
        // The old mask maps bit 1 to bold, bit 2 to italic, bit 8 to underline and bit 4 to
        // strike-out, so old = 9 gives bold|underline = 0x41.
        const std::int32_t old = in.readI32();
        style =
            static_cast<std::uint8_t>(((old & 1) ? kStyleBold : 0) | ((old & 2) ? kStyleItalic : 0) |
                                      ((old & 8) ? kStyleUnderline : 0) | ((old & 4) ? kStyleStrikeOut : 0));
    }
    applyStyle(font, style);
    std::int32_t h = in.readI32();
    // The steps compound for files below version 65, so h = 10 becomes 10 × 8715 / 5184 ≈ 16.81,
    // which rounds to 17, and then floor(17 × 72 / 96) = 12.
    if (v < 65)
        h = roundHalfUp(static_cast<double>(h) * 8715 * (1.0 / 5184));
    if (v < 81)
        h = static_cast<std::int32_t>(std::floor(static_cast<double>(h) * 72 * (1.0 / 96)));
    font.height = h;
}

void JavaFont::write(ufos::ObjOutputStream& out, const platform::LogFont& font)
{
    const bool player = out.isPlayer();
    out.writeString(player ? windowsToJava(std::string(font.face())) : std::string(font.face()));
    out.writeU8(styleOf(font));
    // Player heights are multiplied by 96/72, which reverses the version-81 read step, so 12 is
    // written as 16.
    out.writeI32(player ? platform::mulDiv(font.height, 96, 72) : font.height);
}

} // namespace model
