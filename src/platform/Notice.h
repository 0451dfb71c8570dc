// Something the design model or the object stream tells the user (a repair made while reading a
// design, a font the player lacks), as a value: the window shows it as a message box, the command
// line as a warning. The text and the caption are Windows-1252, as the design files hold them, unless
// the encoding says they are UTF-8 (text made from file names).
#pragma once

#include "platform/MessageBox.h"

#include <string>

namespace platform {

struct Notice {
    std::string text;
    std::string caption;
    MbIcon icon = MbIcon::Warning;
    MbEncoding encoding = MbEncoding::Windows1252;

    bool operator==(const Notice&) const = default;
};

// The notice on one line, in UTF-8: "caption: text", its paragraphs joined.
std::string noticeLine(const Notice& notice);

} // namespace platform
