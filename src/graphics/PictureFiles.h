// Telling a picture file from other files, without reading it as a picture: by its name or by its
// first bytes. Used to keep a movie from being written over a picture.
#pragma once

#include <string>
#include <string_view>

namespace graphics {

// A name ending in .jpg, .jpeg, .jpe, .gif, .png or .bmp, in any case.
bool isPictureFileName(std::string_view path);

// A file that starts as a JPEG, GIF, PNG or BMP file does; false when it cannot be read.
bool startsLikePicture(const std::string& path);

} // namespace graphics
