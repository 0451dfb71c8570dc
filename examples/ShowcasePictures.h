// The picture files of the example production, written by its generator: blocks and bands of flat
// color that are easy to find on the screen, one file per format the exporter takes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace showcase {

struct Rgba {
    std::uint8_t r, g, b, a = 255;
};

// A picture of width × height pixels, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Picture(int w, int h, Rgba fill) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
    // Paints the block [x0, x1) × [y0, y1).
    void fill(int x0, int y0, int x1, int y1, Rgba color)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                pixels[static_cast<size_t>(y * width + x)] = color;
    }
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

inline File openForWriting(const std::string& path)
{
    return File(std::fopen(path.c_str(), "wb"), &std::fclose);
}

// A GIF of at most 256 colors (given as `palette`; pixels are looked up in it). The LZW stream is
// written with 9-bit codes only: every pixel is a literal code, and a clear code comes often enough
// that the decoder's table never grows to 10-bit codes. Larger than the best encoding, but simple.
inline bool writeGif(const std::string& path, const Picture& picture, const std::vector<Rgba>& palette)
{
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    auto word = [&out](int v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    word(picture.width);
    word(picture.height);
    out.insert(out.end(), {0xF7, 0, 0}); // a global map of 256 entries, 8 bits per primary
    for (size_t i = 0; i < 256; ++i) {
        const Rgba c = i < palette.size() ? palette[i] : Rgba{0, 0, 0};
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    out.push_back(',');
    word(0);
    word(0);
    word(picture.width);
    word(picture.height);
    out.push_back(0);
    out.push_back(8); // minimum code size: clear = 256, end = 257, codes of 9 bits

    std::vector<std::uint8_t> codes;
    std::uint32_t bits = 0;
    int count = 0;
    auto code = [&](int value) {
        bits |= static_cast<std::uint32_t>(value) << count;
        count += 9;
        while (count >= 8) {
            codes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    int sinceClear = 0;
    code(256);
    for (const Rgba& p : picture.pixels) {
        if (sinceClear == 200) { // well before the table reaches 512 entries
            code(256);
            sinceClear = 0;
        }
        int index = 0;
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i].r == p.r && palette[i].g == p.g && palette[i].b == p.b)
                index = static_cast<int>(i);
        code(index);
        ++sinceClear;
    }
    code(257);
    if (count > 0)
        codes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), codes.begin() + static_cast<long>(at),
                   codes.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    out.push_back(';');

    File file = openForWriting(path);
    return file && std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
}

// A JPEG of the picture's colors (alpha ignored), baseline or progressive.
inline bool writeJpeg(const std::string& path, const Picture& picture, bool progressive)
{
    File file = openForWriting(path);
    if (!file)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors); // a failure ends the generator with libjpeg's message
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(picture.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& p =
                picture.pixels[static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(picture.width) +
                               static_cast<size_t>(x)];
            row[static_cast<size_t>(x) * 3] = p.r;
            row[static_cast<size_t>(x) * 3 + 1] = p.g;
            row[static_cast<size_t>(x) * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fflush(file.get()) == 0;
}

// An RGBA PNG (8 bits per sample).
inline bool writePng(const std::string& path, const Picture& picture)
{
    std::vector<std::uint8_t> samples;
    for (const Rgba& p : picture.pixels)
        samples.insert(samples.end(), {p.r, p.g, p.b, p.a});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, samples.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

} // namespace showcase
