// The stored font record of a text actor: face name, style and height. Player files and older
// design files name Java fonts; they are translated to Windows faces and back.
#pragma once

#include "platform/LogFont.h"

#include <cstdint>
#include <string>

namespace ufos {
class ObjInputStream;
class ObjOutputStream;
} // namespace ufos

namespace model {

// Style bits: bold, italic, underline, strike-out.
enum StyleBits : std::uint8_t {
    kStyleBold = 0x01,
    kStyleItalic = 0x02,
    kStyleUnderline = 0x40,
    kStyleStrikeOut = 0x80,
};

class JavaFont {
public:
    // The Windows face of a Java name (ignoring case); "Times New Roman", after the "Windows font
    // not found" box, for a name not in the table.
    static std::string javaToWindows(const std::string& javaName);
    // The Java name of a Windows face; "TimesRoman", after a portability box, for others.
    static std::string windowsToJava(const std::string& windowsName);

    static std::uint8_t styleOf(const platform::LogFont& font);
    static void applyStyle(platform::LogFont& font, std::uint8_t style);

    static void read(ufos::ObjInputStream& in, platform::LogFont& font);
    static void write(ufos::ObjOutputStream& out, const platform::LogFont& font);
};

} // namespace model
