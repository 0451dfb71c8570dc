// Errors of the image readers. Each carries the reader's own message text; the caller writes it to
// standard error and draws its substitute for the picture.
#pragma once

#include <stdexcept>
#include <string>

namespace graphics {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JPEG file that is structurally broken ("Not a JPEG file", "Premature EOF in JPEG file", ...),
// or one that libjpeg refused while transcoding.
class JpegError : public ImageError {
public:
    using ImageError::ImageError;
};

// A PNG file that libpng refused, or one too large to decode.
class PngError : public ImageError {
public:
    using ImageError::ImageError;
};

// The GIF reader ran out of memory. Its diagnostic is already on standard error when this is thrown.
class GifOutOfMemory : public ImageError {
public:
    using ImageError::ImageError;
};

} // namespace graphics
