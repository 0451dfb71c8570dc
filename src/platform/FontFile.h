// Which font file a font description resolved to, and how its outlines must be altered to look as
// asked.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

struct FontFile {
    std::string path;
    long faceIndex = 0;            // the face within the file (and, in the high 16 bits, a named instance)
    bool synthesizeBold = false;   // bold was asked for and the face is not bold: embolden the outlines
    bool synthesizeItalic = false; // italic was asked for and the face is upright: slant the outlines
};

// A font that cannot be found or read. The message is written for the user.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
