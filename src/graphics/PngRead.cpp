#include "graphics/PngRead.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include <png.h>

#include "graphics/FileBytes.h"
#include "graphics/ImageError.h"

namespace graphics {

namespace {

// What libpng may still read once the last row is decoded: enough for the end of the compressed
// stream and the chunk around it, not for a stream that goes on.
constexpr std::size_t kReadAfterLastRow = 1024;

// Everything that must survive a jump out of libpng lives here, in the caller's frame.
struct PngDecoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[256] = {};
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // RGBA rows; a row is made when libpng is about to deliver its first pixels, so the storage
    // grows with the data actually decoded.
    std::vector<std::vector<std::uint8_t>> rows;
    // Rows decoded so far (counting each interlace pass) and how many the image has.
    std::size_t rowsDecoded = 0;
    std::size_t rowsExpected = 0;
    // Bytes libpng read after the last row; set when it was stopped there.
    std::size_t readAfterLastRow = 0;
    bool stoppedAfterLastRow = false;
    std::vector<std::string>* warnings = nullptr;

    bool pastLastRow() const { return rowsExpected > 0 && rowsDecoded >= rowsExpected; }

    PngDecoder() = default;
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;
    ~PngDecoder() { png_destroy_read_struct(&png, &info, nullptr); }
};

PngDecoder* decoderOf(png_structp png)
{
    return static_cast<PngDecoder*>(png_get_error_ptr(png));
}

[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    PngDecoder* d = decoderOf(png);
    std::snprintf(d->message, sizeof d->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings about the picture itself are of no use to the reader of the movie; what libpng finds
// after the last row (data that goes on, a damaged end) is passed on.
void onWarning(png_structp png, png_const_charp message)
{
    PngDecoder* d = decoderOf(png);
    if (d->pastLastRow() && d->warnings)
        d->warnings->push_back(std::string("after the last row: ") + message);
}

void onRead(png_structp png, png_bytep out, std::size_t n)
{
    auto* d = static_cast<PngDecoder*>(png_get_io_ptr(png));
    if (d->pastLastRow()) {
        // Every pixel is there: compressed data that goes on is not inflated only to be dropped.
        d->readAfterLastRow += n;
        if (d->readAfterLastRow > kReadAfterLastRow) {
            d->stoppedAfterLastRow = true;
            if (d->warnings)
                d->warnings->push_back("the compressed image data goes on after the last row; the rest "
                                       "was not read");
            png_error(png, "stopped after the last row");
        }
    }
    if (n > d->data.size() - d->position)
        png_error(png, "Read Error: the file ends too early");
    std::memcpy(out, d->data.data() + d->position, n);
    d->position += n;
}

// Counts the rows libpng has decoded (it calls this for each, after its own transformations).
void onRowDecoded(png_structp png, png_row_infop, png_bytep)
{
    ++static_cast<PngDecoder*>(png_get_io_ptr(png))->rowsDecoded;
}

// The rows libpng decodes: every row, or for an interlaced image each pass's rows, where the pass
// has columns.
std::size_t rowsToDecode(png_uint_32 width, png_uint_32 height, bool interlaced)
{
    if (!interlaced)
        return height;
    std::size_t rows = 0;
    for (int pass = 0; pass < 7; ++pass) {
// libpng's macros mix int and unsigned arithmetic inside.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
        if (PNG_PASS_COLS(width, pass) > 0)
            rows += PNG_PASS_ROWS(height, pass);
#pragma GCC diagnostic pop
    }
    return rows;
}

// Holds nothing that needs destroying, so a jump back to its setjmp skips no destructor.
bool decodeRows(PngDecoder& d, const PngReadOptions& options)
{
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        // Once every row is in, what goes wrong further on costs nothing of the picture.
        if (!d.pastLastRow())
            return false;
        if (!d.stoppedAfterLastRow && d.warnings)
            d.warnings->push_back(std::string("after the last row: ") + d.message);
        return true;
    }

    png_set_read_fn(d.png, &d, &onRead);
    png_set_user_limits(d.png, options.maxWidth, options.maxHeight);
    png_set_chunk_malloc_max(d.png, 8u << 20);
    png_read_info(d.png, d.info);
    d.width = png_get_image_width(d.png, d.info);
    d.height = png_get_image_height(d.png, d.info);
    if (static_cast<std::size_t>(d.width) * d.height > options.maxPixels) {
        std::snprintf(d.message, sizeof d.message, "PNG image of %u x %u pixels is too large",
                      static_cast<unsigned>(d.width), static_cast<unsigned>(d.height));
        return false;
    }

    // Palette, grey below 8 bits and tRNS become RGB(A); 16-bit samples are scaled to 8 bits;
    // grey becomes RGB; an opaque alpha is added where there is none.
    const int colorType = png_get_color_type(d.png, d.info);
    png_set_expand(d.png);
    png_set_scale_16(d.png);
    png_set_gray_to_rgb(d.png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(d.png, d.info, PNG_INFO_tRNS) == 0)
        png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(d.png);
    png_set_read_user_transform_fn(d.png, &onRowDecoded);
    png_read_update_info(d.png, d.info);
    const std::size_t rowBytes = static_cast<std::size_t>(d.width) * 4;
    if (png_get_rowbytes(d.png, d.info) != rowBytes) {
        std::snprintf(d.message, sizeof d.message, "PNG row layout not understood");
        return false;
    }

    d.rows.resize(d.height);
    d.rowsExpected = rowsToDecode(d.width, d.height, passes > 1);
    for (int pass = 0; pass < passes; ++pass) {
// libpng's macro mixes int and unsigned arithmetic inside.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
        const bool passHasColumns = passes == 1 || PNG_PASS_COLS(d.width, pass) > 0;
#pragma GCC diagnostic pop
        for (png_uint_32 y = 0; y < d.height; ++y) {
            png_bytep row = nullptr;
            if (passHasColumns && (passes == 1 || PNG_ROW_IN_INTERLACE_PASS(y, pass))) {
                if (d.rows[y].empty())
                    d.rows[y].assign(rowBytes, 0);
                row = d.rows[y].data();
            }
            png_read_row(d.png, row, nullptr);
        }
    }
    // Nothing after the image data is used: the chunks that follow are not read.
    return true;
}

std::uint32_t rgbaAt(const std::uint8_t* p)
{
    // Fully transparent pixels are all the same color, whatever RGB they carry.
    if (p[3] == 0)
        return 0;
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

TrueColorImage toTrueColor(const PngDecoder& d)
{
    TrueColorImage image;
    image.width = static_cast<int>(d.width);
    image.height = static_cast<int>(d.height);
    image.pixels.reserve(static_cast<std::size_t>(d.width) * d.height);
    for (const auto& row : d.rows) {
        for (png_uint_32 x = 0; x < d.width; ++x) {
            const std::uint32_t rgba = rgbaAt(&row[std::size_t{x} * 4]);
            const std::uint32_t alpha = rgba & 0xFF;
            image.hasAlpha = image.hasAlpha || alpha != 0xFF;
            image.pixels.push_back(alpha << 24 | rgba >> 8);
        }
    }
    return image;
}

PngImage toImage(const PngDecoder& d)
{
    ColorMappedImage image;
    image.width = static_cast<int>(d.width);
    image.height = static_cast<int>(d.height);
    image.stride = (image.width + 3) & ~3;
    const auto stride = static_cast<std::size_t>(image.stride);
    image.indices.assign(stride * d.height, 0);
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    for (png_uint_32 y = 0; y < d.height; ++y) {
        const std::uint8_t* row = d.rows[y].data();
        std::uint8_t* out = &image.indices[y * stride];
        for (png_uint_32 x = 0; x < d.width; ++x) {
            const std::uint32_t rgba = rgbaAt(&row[std::size_t{x} * 4]);
            auto found = indexOf.find(rgba);
            if (found == indexOf.end()) {
                if (indexOf.size() == 256)
                    return toTrueColor(d);
                found = indexOf.emplace(rgba, static_cast<std::uint8_t>(indexOf.size())).first;
                for (int shift = 24; shift >= 0; shift -= 8)
                    image.palette.push_back(static_cast<std::uint8_t>(rgba >> shift));
                image.hasAlpha = image.hasAlpha || (rgba & 0xFF) != 0xFF;
            }
            out[x] = found->second;
        }
    }
    image.colorCount = static_cast<int>(indexOf.size());
    return image;
}

} // namespace

PngImage readPngMemory(std::span<const std::uint8_t> data, const PngReadOptions& options,
                       std::vector<std::string>* warnings)
{
    PngDecoder d;
    d.data = data;
    d.warnings = warnings;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, &onError, &onWarning);
    if (d.png == nullptr)
        throw PngError("libpng could not start");
    d.info = png_create_info_struct(d.png);
    if (d.info == nullptr)
        throw PngError("libpng could not start");
    if (!decodeRows(d, options))
        throw PngError(d.message);
    return toImage(d);
}

PngImage readPng(const std::string& path, const PngReadOptions& options, std::vector<std::string>* warnings)
{
    const auto bytes = readFileBytes(path);
    if (!bytes)
        throw PngError("cannot open " + path);
    return readPngMemory(*bytes, options, warnings);
}

} // namespace graphics
