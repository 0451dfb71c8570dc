// PNG decoding: every color type and bit depth, the color-mapped / true-color decision, and
// files libpng refuses.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "graphics/ImageError.h"
#include "graphics/PngRead.h"
#include "support/PngWriter.h"

using graphics::ColorMappedImage;
using graphics::PngError;
using graphics::PngImage;
using graphics::TrueColorImage;
using testimg::PngPicture;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every pixel as 0xRRGGBBAA, whichever form the picture came in.
std::vector<std::uint32_t> rgbaOf(const PngImage& image)
{
    // A color-mapped image is read through its palette, four bytes per entry, in RGBA order. A
    // true-color image stores 0xAARRGGBB, and rotating it left by 8 gives 0xRRGGBBAA: 0x80FF0000
    // becomes 0xFF000080.
    std::vector<std::uint32_t> out;
    if (const auto* mapped = std::get_if<ColorMappedImage>(&image)) {
        for (int y = 0; y < mapped->height; ++y) {
            for (int x = 0; x < mapped->width; ++x) {
                // The row start uses stride, not width, because mapped rows are padded; the
                // padded-rows test expects stride 8 for a width of 5.
                const auto index = mapped->indices[static_cast<std::size_t>(y * mapped->stride + x)];
                const std::uint8_t* e = &mapped->palette[index * 4u];
                out.push_back(std::uint32_t{e[0]} << 24 | std::uint32_t{e[1]} << 16 |
                              std::uint32_t{e[2]} << 8 | e[3]);
            }
        }
    } else {
        for (std::uint32_t argb : std::get<TrueColorImage>(image).pixels)
            out.push_back(argb << 8 | argb >> 24);
    }
    return out;
}

bool hasAlpha(const PngImage& image)
{
    // Both variants carry hasAlpha, so a generic lambda reads it without checking which
    // alternative is held.
    return std::visit([](const auto& i) { return i.hasAlpha; }, image);
}

// samples holds one value per channel per pixel, in row order, at the given bit depth. For palette
// pictures each sample is a palette index.
PngPicture picture(int width, int height, int colorType, int bitDepth, std::vector<std::uint16_t> samples)
{
    PngPicture s;
    s.width = width;
    s.height = height;
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.samples = std::move(samples);
    return s;
}

// n distinct opaque colors as RGB samples, and their RGBA values.
void distinctColors(int n, bool alpha, std::vector<std::uint16_t>& samples, std::vector<std::uint32_t>& rgba)
{
    // r and g are the low and high bytes of i, so colors stay distinct for any n below 65536. For
    // example, i = 257 gives r 1, g 1, b 1799 & 0xFF = 7. With alpha every pixel gets 200, not
    // 255.
    for (int i = 0; i < n; ++i) {
        const std::uint16_t r = static_cast<std::uint16_t>(i & 0xFF), g = static_cast<std::uint16_t>(i >> 8),
                            b = static_cast<std::uint16_t>(i * 7 & 0xFF),
                            a = alpha ? static_cast<std::uint16_t>(200) : 255;
        samples.insert(samples.end(), {r, g, b});
        if (alpha)
            samples.push_back(a);
        rgba.push_back(std::uint32_t{r} << 24 | std::uint32_t{g} << 16 | std::uint32_t{b} << 8 | a);
    }
}

// Each case pairs an encoded picture with its expected RGBA pixels, whether it should come back
// color-mapped, and whether it should report alpha.
TEST(PngRead, EveryColorTypeAndDepthGivesItsPixels)
{
    struct Case {
        const char* name;
        PngPicture picture;
        std::vector<std::uint32_t> rgba;
        bool mapped;
        bool alpha;
    };
    std::vector<Case> cases;

    PngPicture palette8 = picture(2, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 1});
    palette8.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    cases.push_back(
        {"palette 8-bit", palette8, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x00FF00FF}, true, false});

    PngPicture palette2 = picture(4, 2, PNG_COLOR_TYPE_PALETTE, 2, {0, 1, 2, 3, 3, 2, 1, 0});
    palette2.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    // Only palette entries 0 and 1 get alpha (0x80 and 0x00); entries 2 and 3 stay opaque. Index 1
    // is expected as 0, not 0x28323C00, so a fully transparent pixel reads with its color bytes
    // zeroed too.
    palette2.paletteAlpha = {0x80, 0x00};
    cases.push_back({"palette 2-bit with tRNS",
                     palette2,
                     {0x0A141E80, 0, 0x46505AFF, 0x646E78FF, 0x646E78FF, 0x46505AFF, 0, 0x0A141E80},
                     true,
                     true});

    // Five 1-bit pixels leave the row short of a whole byte, which exercises unpacking of a
    // partial last byte.
    cases.push_back({"grey 1-bit, 5 wide",
                     picture(5, 1, PNG_COLOR_TYPE_GRAY, 1, {0, 1, 1, 0, 1}),
                     {0x000000FF, 0xFFFFFFFF, 0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF},
                     true,
                     false});
    // 4-bit grey is scaled to 8 bits by 17: 7 becomes 0x77 and 15 becomes 0xFF.
    cases.push_back({"grey 4-bit",
                     picture(3, 1, PNG_COLOR_TYPE_GRAY, 4, {0, 7, 15}),
                     {0x000000FF, 0x777777FF, 0xFFFFFFFF},
                     true,
                     false});
    // Each 16-bit sample has equal high and low bytes, so 0x8080 must read as 0x80 and 0x1212 as
    // 0x12 whichever way the depth is reduced.
    cases.push_back({"grey 16-bit",
                     picture(4, 1, PNG_COLOR_TYPE_GRAY, 16, {0x0000, 0xFFFF, 0x8080, 0x1212}),
                     {0x000000FF, 0xFFFFFFFF, 0x808080FF, 0x121212FF},
                     true,
                     false});

    PngPicture greyKey = picture(2, 1, PNG_COLOR_TYPE_GRAY, 8, {50, 51});
    // For grey only the first key value counts. Pixel 50 becomes fully transparent (0), while 51
    // (0x33) stays opaque.
    greyKey.transparent = std::array<std::uint16_t, 3>{50, 0, 0};
    cases.push_back({"grey 8-bit with tRNS", greyKey, {0, 0x333333FF}, true, true});

    cases.push_back({"grey + alpha 8-bit",
                     picture(3, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 255, 20, 128, 30, 0}),
                     {0x0A0A0AFF, 0x14141480, 0},
                     true,
                     true});
    // The alpha channel here holds only 0xFFFF, and the case expects hasAlpha false. hasAlpha
    // therefore follows the pixel values, not whether the file has an alpha channel.
    cases.push_back({"grey + alpha 16-bit",
                     picture(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x1212, 0xFFFF}),
                     {0x121212FF},
                     true,
                     false});
    cases.push_back({"RGB 8-bit",
                     picture(3, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 1, 2, 3}),
                     {0x010203FF, 0x040506FF, 0x010203FF},
                     true,
                     false});

    PngPicture rgbKey = picture(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
    rgbKey.transparent = std::array<std::uint16_t, 3>{1, 2, 3};
    // The RGB key matches only the first pixel's exact triple, so that pixel reads as 0 and the
    // second stays opaque.
    cases.push_back({"RGB 8-bit with tRNS", rgbKey, {0, 0x040506FF}, true, true});

    // Sixteen-bit channels 0x0101, 0x0202 and 0xFFFF reduce to 01, 02 and FF.
    cases.push_back({"RGB 16-bit",
                     picture(1, 1, PNG_COLOR_TYPE_RGB, 16, {0x0101, 0x0202, 0xFFFF}),
                     {0x0102FFFF},
                     true,
                     false});
    cases.push_back({"RGBA 8-bit",
                     picture(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 9, 9, 9, 255}),
                     {0x01020304, 0x090909FF},
                     true,
                     true});
    cases.push_back({"RGBA 16-bit",
                     picture(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x0101, 0x0202, 0x0303, 0x8080}),
                     {0x01020380},
                     true,
                     true});

    // The color-mapped / true-color boundary.
    for (const auto& [n, alpha] : {std::pair{256, false}, {257, true}, {300, false}}) {
        // 256 distinct colors still fit a palette and come back mapped, while 257 and 300 come
        // back true-color. Only the 257-color case carries alpha (200), so it alone reports
        // hasAlpha.
        Case c{n == 256   ? "256 colours"
               : n == 257 ? "257 colours with alpha"
                          : "300 colours",
               {},
               {},
               n <= 256,
               alpha};
        std::vector<std::uint16_t> samples;
        distinctColors(n, alpha, samples, c.rgba);
        // Each boundary picture is one row, n pixels wide.
        c.picture = picture(n, 1, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8, samples);
        cases.push_back(c);
    }

    // Interlaced, true-color and color-mapped, including narrow images whose first passes are empty.
    {
        // A 20 x 15 interlaced image holds 300 distinct colors, so it must come back true-color
        // after de-interlacing.
        Case c{"interlaced 300 colours", {}, {}, false, false};
        std::vector<std::uint16_t> samples;
        distinctColors(300, false, samples, c.rgba);
        c.picture = picture(20, 15, PNG_COLOR_TYPE_RGB, 8, samples);
        c.picture.interlaced = true;
        cases.push_back(c);
    }
    // Adam7 starts some passes at later columns, so a narrow image has empty passes. At width 1,
    // passes 2, 4 and 6 contain no pixels; at width 3, pass 2 is empty.
    for (int width : {1, 3, 6}) {
        std::vector<std::uint16_t> samples;
        std::vector<std::uint32_t> rgba;
        for (int i = 0; i < width * 9; ++i) {
            // Every third pixel in row-major order is white, and each pattern row begins at a
            // different offset, so a misplaced pass shows up as wrong pixels.
            samples.push_back(static_cast<std::uint16_t>(i % 3 == 0));
            rgba.push_back(i % 3 == 0 ? 0xFFFFFFFF : 0x000000FF);
        }
        PngPicture s = picture(width, 9, PNG_COLOR_TYPE_GRAY, 1, samples);
        s.interlaced = true;
        cases.push_back({"interlaced narrow 1-bit grey", s, rgba, true, false});
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << " (" << c.picture.width << "x" << c.picture.height << ")");
        // Every case goes through the helper's encoder and back through readPngMemory. Width and
        // height are then checked on whichever variant came back.
        const PngImage image = graphics::readPngMemory(testimg::encodePng(c.picture));
        EXPECT_EQ(std::holds_alternative<ColorMappedImage>(image), c.mapped);
        EXPECT_EQ(rgbaOf(image), c.rgba);
        EXPECT_EQ(hasAlpha(image), c.alpha);
        std::visit(
            [&](const auto& i) {
                EXPECT_EQ(i.width, c.picture.width);
                EXPECT_EQ(i.height, c.picture.height);
            },
            image);
    }
}

TEST(PngRead, ColorMappedPicturesHavePaddedRowsAndAPaletteInOrderOfAppearance)
{
    // Each of the two rows holds five pixels with three distinct colors, two of them repeated.
    PngPicture s = picture(5, 2, PNG_COLOR_TYPE_RGB, 8, {});
    const std::uint16_t colors[][3] = {{9, 9, 9}, {1, 1, 1}, {9, 9, 9}, {5, 5, 5}, {1, 1, 1}};
    for (int y = 0; y < 2; ++y)
        for (const auto& c : colors)
            s.samples.insert(s.samples.end(), {c[0], c[1], c[2]});
    const auto image = std::get<ColorMappedImage>(graphics::readPngMemory(testimg::encodePng(s)));
    // Rows are padded from 5 to 8 bytes, and the padding bytes are expected to be 0.
    EXPECT_EQ(image.stride, 8);
    EXPECT_EQ(image.colorCount, 3);
    // Palette entries follow first appearance (9 gets index 0, 1 gets 1, 5 gets 2), and each entry
    // is completed with an opaque alpha of 255.
    EXPECT_EQ(image.palette, (Bytes{9, 9, 9, 255, 1, 1, 1, 255, 5, 5, 5, 255}));
    // The second row begins at offset 8, right after the first row's three padding bytes.
    EXPECT_EQ(image.indices, (Bytes{0, 1, 0, 2, 1, 0, 0, 0, 0, 1, 0, 2, 1, 0, 0, 0}));
}

TEST(PngRead, RefusedFilesAreErrorsNotExits)
{
    std::vector<std::uint16_t> samples;
    std::vector<std::uint32_t> unused;
    distinctColors(300, false, samples, unused);
    const Bytes good = testimg::encodePng(picture(20, 15, PNG_COLOR_TYPE_RGB, 8, samples));
    // The first 8 bytes of a valid encoded file give the PNG signature for the hand-made files.
    const Bytes signature(good.begin(), good.begin() + 8);
    // A hand-made file: signature, IHDR (8-bit RGB), a scrap of image data when asked, IEND.
    auto withHeader = [&](std::uint32_t width, std::uint32_t height, bool data = true) {
        // IHDR holds big-endian width and height, then bit depth 8, color type 2 (RGB) and zero
        // compression, filter and interlace fields.
        Bytes ihdr;
        for (std::uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
        ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
        Bytes out = signature;
        std::vector<Bytes> chunks = {testimg::pngChunk("IHDR", ihdr)};
        // The IDAT holds only three bytes, far too few for any image here, so asking for data
        // still yields a truncated stream.
        if (data)
            chunks.push_back(testimg::pngChunk("IDAT", Bytes{0x78, 0x9C, 0x63}));
        chunks.push_back(testimg::pngChunk("IEND", {}));
        for (const Bytes& chunk : chunks)
            out.insert(out.end(), chunk.begin(), chunk.end());
        return out;
    };

    // The 70000-wide case expects a refusal without a set message, while 60000 x 60000 has a fixed
    // text. The last case sets maxPixels to 299 against the 300-pixel good image.
    const struct {
        const char* name;
        Bytes bytes;
        graphics::PngReadOptions options;
        const char* message;
    } cases[] = {
        {"empty", {}, {}, nullptr},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, {}, nullptr},
        {"cut in the image data",
         Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)),
         {},
         nullptr},
        {"no image data", withHeader(4, 4, false), {}, nullptr},
        {"image data cut short", withHeader(4, 4), {}, nullptr},
        {"zero width", withHeader(0, 4), {}, nullptr},
        {"zero height", withHeader(4, 0), {}, nullptr},
        {"wider than the limit", withHeader(70000, 1), {}, nullptr},
        {"absurd size", withHeader(60000, 60000), {}, "PNG image of 60000 x 60000 pixels is too large"},
        {"more pixels than allowed", good, {.maxPixels = 299}, "PNG image of 20 x 15 pixels is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As in the other error tests, any PngError passes, but a normal return is a failure.
        try {
            graphics::readPngMemory(c.bytes, c.options);
            ADD_FAILURE() << "no error";
        } catch (const PngError& e) {
            if (c.message)
                EXPECT_STREQ(e.what(), c.message);
            else
                EXPECT_STRNE(e.what(), "");
        }
    }
}

// A grey 8-bit PNG of width × height (interlaced when asked) whose one IDAT holds a zlib stream:
// the image's rows (every pixel 0x80), then `extraMiB` mebibytes of zeros, then the stream's end
// and IEND unless `cut`, where the file simply stops. The zeros are cheap to make: one mebibyte
// compressed once after a full flush (so it refers to nothing before it) and repeated.
Bytes pngWithExtraData(int width, int height, bool interlaced, int extraMiB, bool cut)
{
    // Raw scanlines are built per pass: a filter-type byte 0 followed by one 0x80 byte per column.
    Bytes rows;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        // libpng's PNG_PASS_COLS and PNG_PASS_ROWS give each Adam7 pass's dimensions for the full
        // image size.
        const int columns = interlaced ? static_cast<int>(PNG_PASS_COLS(width, pass)) : width;
        const int passRows = interlaced ? static_cast<int>(PNG_PASS_ROWS(height, pass)) : height;
        // The columns > 0 guard makes an empty pass contribute no rows at all, not even filter
        // bytes, which is how PNG lays out empty passes.
        for (int y = 0; columns > 0 && y < passRows; ++y) {
            rows.push_back(0); // no filter
            rows.insert(rows.end(), static_cast<std::size_t>(columns), 0x80);
        }
    }
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    auto compress = [&](Bytes in, int flush) {
        // The buffer is sized by deflateBound plus a margin so that one deflate call completes the
        // flush. It is then trimmed by the space left unused.
        Bytes out(deflateBound(&z, in.size()) + 64);
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        EXPECT_NE(deflate(&z, flush), Z_STREAM_ERROR);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    // The full flush after the rows makes the repeated zero block follow on directly.
    Bytes data = compress(rows, Z_FULL_FLUSH);
    if (extraMiB > 0) {
        // 1 << 20 is 1,048,576 zero bytes, compressed once and appended extraMiB times.
        const Bytes zeros = compress(Bytes(1 << 20, 0), Z_FULL_FLUSH);
        for (int i = 0; i < extraMiB; ++i)
            data.insert(data.end(), zeros.begin(), zeros.end());
    }
    if (!cut) {
        // After extra data its check value counts one mebibyte of it, not all: it is never reached.
        const Bytes end = compress({}, Z_FINISH);
        data.insert(data.end(), end.begin(), end.end());
    }
    deflateEnd(&z);

    Bytes ihdr;
    for (int v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
    // Color type 0 is greyscale, and the last byte is the interlace method.
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& chunk : {testimg::pngChunk("IHDR", ihdr), testimg::pngChunk("IDAT", data)})
        file.insert(file.end(), chunk.begin(), chunk.end());
    if (cut) {
        // The file ends inside the IDAT chunk: its 4-byte CRC is dropped and no IEND follows.
        file.resize(file.size() - 4); // not even the chunk's check value
    } else {
        const Bytes iend = testimg::pngChunk("IEND", {});
        file.insert(file.end(), iend.begin(), iend.end());
    }
    return file;
}

// A reader that inflated everything would need gibibytes of work or would fail on the truncated
// cases. Every case must instead return the pixels and exactly one warning.
TEST(PngRead, CompressedDataThatGoesOnAfterTheLastRowIsNotReadButReported)
{
    const struct {
        const char* name;
        int width, height;
        bool interlaced;
        int extraMiB;
        bool cut;
    } cases[] = {
        // 2 MB of file that would inflate to 2 GiB, declaring one pixel.
        {"two gibibytes after one pixel", 1, 1, false, 2048, false},
        // A reader that went on to the end would meet a file that stops short, and fail.
        {"then the file stops", 1, 1, false, 64, true},
        {"interlaced, then the file stops", 3, 5, true, 64, true},
        {"wider, then the file stops", 300, 2, false, 64, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> warnings;
        const PngImage image = graphics::readPngMemory(
            pngWithExtraData(c.width, c.height, c.interlaced, c.extraMiB, c.cut), {}, &warnings);
        EXPECT_EQ(rgbaOf(image),
                  std::vector<std::uint32_t>(static_cast<std::size_t>(c.width * c.height), 0x808080FF));
        EXPECT_EQ(warnings, std::vector<std::string>{"the compressed image data goes on after the last row; "
                                                     "the rest was not read"});
    }
    // The same pictures without the extra data read without a word.
    for (bool interlaced : {false, true}) {
        std::vector<std::string> warnings;
        const PngImage image =
            graphics::readPngMemory(pngWithExtraData(3, 5, interlaced, 0, false), {}, &warnings);
        EXPECT_EQ(rgbaOf(image), std::vector<std::uint32_t>(15, 0x808080FF));
        // gtest only evaluates the streamed message when the check fails, so front() is not called
        // on an empty vector.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    // Encoded by libpng, with image data that takes many reads (noise does not compress): every row
    // arrives, nothing is left over.
    for (bool interlaced : {false, true}) {
        // A 121 x 90 RGB image is 32,670 bytes of pseudo-random samples, taken from the top byte
        // of a linear congruential generator. This is enough that the file exceeds the 30,000-byte
        // guard below.
        const int width = 121, height = 90;
        PngPicture p = picture(width, height, PNG_COLOR_TYPE_RGB, 8, {});
        p.interlaced = interlaced;
        std::vector<std::uint32_t> rgba;
        std::uint32_t noise = 12345;
        for (int i = 0; i < width * height; ++i) {
            std::uint32_t pixel = 0xFF;
            for (int shift = 24; shift >= 8; shift -= 8) {
                noise = noise * 1103515245u + 12345u;
                p.samples.push_back(static_cast<std::uint16_t>(noise >> 24));
                pixel |= (noise >> 24) << shift;
            }
            rgba.push_back(pixel);
        }
        const Bytes file = testimg::encodePng(p);
        // ASSERT stops the loop iteration if the encoder compressed the noise too well to need
        // many reads.
        ASSERT_GT(file.size(), 30000u);
        std::vector<std::string> warnings;
        EXPECT_EQ(rgbaOf(graphics::readPngMemory(file, {}, &warnings)), rgba);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

TEST(PngRead, ReadsFromAFileByName)
{
    // TempDir returns a path ending in a separator, so the file name is appended directly.
    const std::string path = testing::TempDir() + "pngread_test.png";
    const Bytes bytes = testimg::encodePng(picture(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 255}));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const PngImage image = graphics::readPng(path);
    // The file is removed before the expectations, so a failing check does not leave it behind.
    std::remove(path.c_str());
    EXPECT_EQ(rgbaOf(image), (std::vector<std::uint32_t>{0x000000FF, 0xFFFFFFFF}));
    // A path that cannot be opened must surface as PngError as well.
    EXPECT_THROW(graphics::readPng("/nonexistent/x.png"), PngError);
}

} // namespace
