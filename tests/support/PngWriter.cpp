/*
 * Builds PNG files in memory with libpng. encodePng first packs every row into file layout; write
 * then sets the header and transparency chunks and hands libpng the rows, and onWrite appends the
 * output to Writer::out. libpng errors go to onError, which keeps the message and longjmps to
 * write's setjmp so that encodePng can throw it. pngChunk builds one chunk by hand with zlib's
 * CRC.
 */
#include "PngWriter.h"

#include <csetjmp>
#include <stdexcept>
#include <string>

#include <png.h>
#include <zlib.h>

namespace testimg {

namespace {

// Holds everything the callbacks reach through the error and io pointers. rows must outlive
// png_write_image, which takes pointers into them.
struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t> out;
    std::vector<std::vector<std::uint8_t>> rows;
    std::string message;
    ~Writer() { png_destroy_write_struct(&png, &info); }
};

void onError(png_structp png, png_const_charp message)
{
    static_cast<Writer*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void onWrite(png_structp png, png_bytep data, std::size_t n)
{
    auto* w = static_cast<Writer*>(png_get_io_ptr(png));
    w->out.insert(w->out.end(), data, data + n);
}

// Nothing to flush, since the output already sits in memory.
void onFlush(png_structp) {}

// Samples per pixel for each color type; any other type counts as RGB with alpha.
int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Samples in the file's layout: sub-byte samples packed from the high bits, 16-bit big-endian.
std::vector<std::uint8_t> packRow(const PngPicture& picture, int y)
{
    const int perRow = picture.width * channelsOf(picture.colorType);
    const std::uint16_t* s = &picture.samples[static_cast<std::size_t>(y * perRow)];
    std::vector<std::uint8_t> row;
    if (picture.bitDepth == 16) {
        for (int i = 0; i < perRow; ++i) {
            row.push_back(static_cast<std::uint8_t>(s[i] >> 8));
            row.push_back(static_cast<std::uint8_t>(s[i] & 0xFF));
        }
    } else if (picture.bitDepth == 8) {
        row.assign(s, s + perRow);
    } else {
        // Samples are packed from the high bits. At depth 2, four samples share a byte and sample
        // 1 lands at shift 8 − 2 × 2 = 4; the row is padded to whole bytes with zeros.
        const int perByte = 8 / picture.bitDepth;
        row.assign(static_cast<std::size_t>((perRow + perByte - 1) / perByte), 0);
        for (int i = 0; i < perRow; ++i)
            row[static_cast<std::size_t>(i / perByte)] |=
                static_cast<std::uint8_t>(s[i] << (8 - picture.bitDepth * (i % perByte + 1)));
    }
    return row;
}

bool write(Writer& w, const PngPicture& picture)
{
    if (setjmp(png_jmpbuf(w.png)) != 0)
        return false;
    png_set_write_fn(w.png, &w, &onWrite, &onFlush);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty()) {
        std::vector<png_color> palette;
        for (const Rgb& c : picture.palette)
            palette.push_back({c[0], c[1], c[2]});
        png_set_PLTE(w.png, w.info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!picture.paletteAlpha.empty())
        png_set_tRNS(w.png, w.info, picture.paletteAlpha.data(),
                     static_cast<int>(picture.paletteAlpha.size()), nullptr);
    // A color key: grey images read the first value and RGB images all three, so gray and red both
    // take element 0.
    if (picture.transparent) {
        png_color_16 color{};
        color.gray = (*picture.transparent)[0];
        color.red = (*picture.transparent)[0];
        color.green = (*picture.transparent)[1];
        color.blue = (*picture.transparent)[2];
        png_set_tRNS(w.png, w.info, nullptr, 0, &color);
    }
    png_write_info(w.png, w.info);
    std::vector<png_bytep> pointers;
    for (auto& row : w.rows)
        pointers.push_back(row.data());
    png_write_image(w.png, pointers.data());
    png_write_end(w.png, nullptr);
    return true;
}

} // namespace

std::vector<std::uint8_t> encodePng(const PngPicture& picture)
{
    Writer w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, &onError, nullptr);
    w.info = png_create_info_struct(w.png);
    for (int y = 0; y < picture.height; ++y)
        w.rows.push_back(packRow(picture, y));
    if (!write(w, picture))
        throw std::runtime_error(w.message);
    return std::move(w.out);
}

std::vector<std::uint8_t> pngChunk(std::string_view type, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> out;
    const auto n = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(n >> shift));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the four length bytes; an empty IEND chunk comes out as
    // 12 bytes.
    const auto crc = static_cast<std::uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(out.size() - 4)));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(crc >> shift));
    return out;
}

} // namespace testimg
