/*
 * Turns a Picture's RGBA rows into PNG bytes and turns PNG bytes back into a Picture, using
 * libpng's custom I/O callbacks over an in-memory byte vector. libpng reports errors by calling
 * fail or failReading, which throw PngError. Each entry point catches the exception, destroys its
 * libpng structures and rethrows, so those structures are freed whether it succeeds or throws.
 * Warnings are dropped. Encoding writes RGB when every alpha byte is 255, and decoding converts
 * any color type and depth to 8-bit RGBA.
 */
#include "render/PngEncode.h"

#include <png.h>

#include <algorithm>
#include <string>

namespace render {

namespace {

// Write callback: appends each chunk libpng emits to the vector handed to png_set_write_fn, so the
// output grows in the order libpng writes it.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The output lives in memory, so there is nothing to flush.
void flushNothing(png_structp) {}

[[noreturn]] void fail(png_structp, png_const_charp message)
{
    throw PngError(std::string("cannot write the picture: ") + message);
}

[[noreturn]] void failReading(png_structp, png_const_charp message)
{
    throw PngError(std::string("cannot read the picture: ") + message);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct ReadSource {
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos = 0;
};

void readBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    // Checked against the remaining byte count so that pos + length is never computed; pos never
    // exceeds the size, so the subtraction cannot wrap. A short read raises libpng's error, which
    // reaches failReading.
    if (length > source->bytes->size() - source->pos)
        png_error(png, "the file is cut short");
    std::copy_n(source->bytes->data() + source->pos, length, data);
    source->pos += length;
}

} // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture)
{
    // Only every fourth byte (the alpha) can fail: i counts bytes, so i % 4 == 3 picks alpha and
    // every other byte passes. An empty picture counts as opaque.
    const bool opaque =
        std::all_of(picture.rgba.begin(), picture.rgba.end(),
                    [i = std::size_t{0}](std::uint8_t v) mutable { return (i++ % 4) != 3 || v == 255; });
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
    if (!png)
        throw PngError("cannot write the picture: out of memory");
    png_infop info = png_create_info_struct(png);
    try {
        if (!info)
            throw PngError("cannot write the picture: out of memory");
        png_set_write_fn(png, &out, appendBytes, flushNothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                     static_cast<png_uint_32>(picture.height), 8,
                     opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        if (opaque)
            png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < picture.height; ++y)
            png_write_row(png, const_cast<png_bytep>(picture.at(0, y)));
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

Picture decodePng(const std::vector<std::uint8_t>& bytes)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failReading, ignoreWarning);
    if (!png)
        throw PngError("cannot read the picture: out of memory");
    png_infop info = png_create_info_struct(png);
    Picture picture;
    ReadSource source{&bytes};
    try {
        if (!info)
            throw PngError("cannot read the picture: out of memory");
        png_set_read_fn(png, &source, readBytes);
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        // After these transforms every pixel is 8-bit RGBA: palettes, low-bit gray and tRNS are
        // expanded, 16-bit channels are cut to 8, gray is copied to RGB, and opaque alpha is added
        // when the file has none.
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        // Applies the transforms to info, so the width, height and row size read next describe the
        // RGBA rows.
        png_read_update_info(png, info);
        picture.width = static_cast<int>(png_get_image_width(png, info));
        picture.height = static_cast<int>(png_get_image_height(png, info));
        picture.rgba.assign(
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4, 0);
        // Row pointers into picture.rgba, each width * 4 bytes apart, so libpng decodes straight
        // into the picture's buffer.
        std::vector<png_bytep> rows;
        rows.reserve(static_cast<std::size_t>(picture.height));
        for (int y = 0; y < picture.height; ++y)
            rows.push_back(picture.rgba.data() +
                           static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) * 4);
        png_read_image(png, rows.data());
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

} // namespace render
