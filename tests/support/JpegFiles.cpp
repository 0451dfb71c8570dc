/*
 * Encodes pixel buffers to JPEG in memory with libjpeg and decodes them back, turning library
 * errors into std::runtime_error. onError formats libjpeg's message and longjmps to the setjmp in
 * encode or decode, which then return false. The library state and output buffer live in Encoder
 * and Decoder, whose destructors release them on both paths. frameMarker reads segment headers
 * only.
 */
#include "JpegFiles.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace testimg {

namespace {

// pub must stay the first member, since onError casts the library's err pointer back to the whole
// Errors.
struct Errors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo)
{
    auto* e = reinterpret_cast<Errors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

struct Encoder {
    Errors errors{};
    jpeg_compress_struct cinfo{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~Encoder()
    {
        jpeg_destroy_compress(&cinfo);
        // buffer is the memory that jpeg_mem_dest allocated and grew during compression.
        std::free(buffer);
    }
};

bool encode(Encoder& e, const Pixels& pixels, JpegCoding coding, int quality)
{
    e.cinfo.err = jpeg_std_error(&e.errors.pub);
    e.errors.pub.error_exit = &onError;
    if (setjmp(e.errors.jump) != 0)
        return false;
    jpeg_create_compress(&e.cinfo);
    jpeg_mem_dest(&e.cinfo, &e.buffer, &e.size);
    e.cinfo.image_width = static_cast<JDIMENSION>(pixels.width);
    e.cinfo.image_height = static_cast<JDIMENSION>(pixels.height);
    e.cinfo.input_components = pixels.components;
    e.cinfo.in_color_space = pixels.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&e.cinfo);
    // TRUE keeps the quantization tables to baseline-compatible values. The progressive modes then
    // add a scan script, and arithmetic coding goes on top of it.
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    if (coding != JpegCoding::Baseline)
        jpeg_simple_progression(&e.cinfo);
    if (coding == JpegCoding::ArithmeticProgressive)
        e.cinfo.arith_code = TRUE;
    jpeg_start_compress(&e.cinfo, TRUE);
    const auto stride = static_cast<std::size_t>(pixels.width * pixels.components);
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        // Rows lie width × components bytes apart. libjpeg takes a non-const row pointer, though
        // it only reads from it.
        auto* row = const_cast<JSAMPLE*>(&pixels.data[e.cinfo.next_scanline * stride]);
        jpeg_write_scanlines(&e.cinfo, &row, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}

struct Decoder {
    Errors errors{};
    jpeg_decompress_struct cinfo{};
    Pixels out;
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
};

bool decode(Decoder& d, std::span<const std::uint8_t> jpeg)
{
    d.cinfo.err = jpeg_std_error(&d.errors.pub);
    d.errors.pub.error_exit = &onError;
    if (setjmp(d.errors.jump) != 0)
        return false;
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d.cinfo, TRUE);
    jpeg_start_decompress(&d.cinfo);
    // Output size and component count are known only after jpeg_start_decompress, so the buffer is
    // sized here.
    d.out.width = static_cast<int>(d.cinfo.output_width);
    d.out.height = static_cast<int>(d.cinfo.output_height);
    d.out.components = d.cinfo.output_components;
    const auto stride = static_cast<std::size_t>(d.out.width * d.out.components);
    d.out.data.resize(stride * static_cast<std::size_t>(d.out.height));
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPLE* row = &d.out.data[d.cinfo.output_scanline * stride];
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

} // namespace

Pixels testPattern(int width, int height, int components)
{
    // Each sample mixes an x ramp scaled by channel, a y ramp and a step of 40 that changes every
    // 7 columns and 5 rows, wrapped to 8 bits. At x = 7, y = 0, c = 0 it is 21 + 0 + 40 = 61.
    Pixels p{width, height, components, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                p.data.push_back(
                    static_cast<std::uint8_t>((x * (c + 1) * 3 + y * 5 + ((x / 7 + y / 5) % 3) * 40) & 0xFF));
    return p;
}

std::vector<std::uint8_t> encodeJpeg(const Pixels& pixels, JpegCoding coding, int quality)
{
    Encoder e;
    if (!encode(e, pixels, coding, quality))
        throw std::runtime_error(e.errors.message);
    return std::vector<std::uint8_t>(e.buffer, e.buffer + e.size);
}

Pixels decodeJpeg(std::span<const std::uint8_t> jpeg)
{
    Decoder d;
    if (!decode(d, jpeg))
        throw std::runtime_error(d.errors.message);
    return std::move(d.out);
}

int frameMarker(std::span<const std::uint8_t> jpeg)
{
    // Starts past the two-byte start marker. Each segment is FF, a code and a big-endian length
    // that counts its own two bytes, so a length of 16 at offset 2 puts the next marker at 20.
    // Frame codes are C0–CF except C4, C8 and CC. Reaching the scan header (DA), a byte other than
    // FF or fewer than four bytes left gives 0.
    std::size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        const int code = jpeg[pos + 1];
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC)
            return code;
        if (code == 0xDA)
            return 0;
        pos += 2 + static_cast<std::size_t>(jpeg[pos + 2] << 8 | jpeg[pos + 3]);
    }
    return 0;
}

} // namespace testimg
