// The GIF reader on files written by the tests' own encoder, and on hand-broken files.
#include <cstdio>
#include <fstream>
#include <map>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/GifFrame.h"
#include "graphics/ImageError.h"
#include "graphics/gifread.h"
#include "support/CaptureOutput.h"
#include "support/GifWriter.h"

using graphics::GifImage;
using graphics::GifReadOptions;
using graphics::readGifMemory;
using testimg::Code;
using testimg::GifPicture;
using testimg::GifWriter;
using testimg::Palette;
using testimg::Rgb;

namespace {

// Holds what one read gives back: the image if the reader accepted the file, and everything it
// wrote to stderr meanwhile. Tests compare the text exactly, so an empty string means the reader
// printed nothing.
struct ReadResult {
    std::optional<GifImage> image;
    std::string diagnostics;
};

// Reads from memory under the name "test.gif", which is the name the multiple-images diagnostic
// quotes. Options default to a value-initialised GifReadOptions unless a test passes its own.
ReadResult read(const std::vector<std::uint8_t>& bytes, const GifReadOptions& options = {})
{
    ReadResult r;
    // captureStderr hands back the lambda's result and stores what went to stderr in
    // r.diagnostics.
    r.image =
        testimg::captureStderr([&] { return readGifMemory(bytes, "test.gif", options); }, r.diagnostics);
    return r;
}

// Distinct colors, so a wrong index shows in the color table.
Palette palette(int n)
{
    Palette p;
    // Entry i is (3i+1, 5i+2, 255-i), each cut to 8 bits; for example, i = 5 gives (16, 27, 250).
    // The blue value 255-i differs for every i from 0 to 255, so entries stay distinct even where
    // red or green wraps.
    for (int i = 0; i < n; ++i)
        p.push_back(Rgb{static_cast<std::uint8_t>(i * 3 + 1), static_cast<std::uint8_t>(i * 5 + 2),
                        static_cast<std::uint8_t>(255 - i)});
    return p;
}

// Flattens the first count entries into 3 bytes each, which is the layout of colorTable when no
// transparent index is in use. count must not exceed p.size().
std::vector<std::uint8_t> tableOf(const Palette& p, int count)
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), p[static_cast<std::size_t>(i)].begin(), p[static_cast<std::size_t>(i)].end());
    return out;
}

// The picture's pixels without the row padding.
std::vector<std::uint8_t> unpadded(const GifImage& image)
{
    std::vector<std::uint8_t> out;
    // Row y starts y*stride bytes in, and only its first width bytes are copied. For a 5-wide
    // picture with stride 8, bytes 5 to 7 of each row are skipped.
    for (int y = 0; y < image.height; ++y) {
        auto row = image.pixels.begin() + y * image.stride;
        out.insert(out.end(), row, row + image.width);
    }
    return out;
}

// Sets only the size and the pixels. Interlacing, local map, code size and LZW settings keep the
// defaults of GifPicture.
GifPicture picture(int width, int height, std::vector<std::uint8_t> pixels)
{
    GifPicture p;
    p.width = width;
    p.height = height;
    p.pixels = std::move(pixels);
    return p;
}

// Each value lies in [0, colors-1], so colors must be at least 1. A fixed seed gives the same
// picture on every run, which keeps a failing case repeatable.
std::vector<std::uint8_t> randomPixels(std::size_t n, int colors, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, colors - 1);
    std::vector<std::uint8_t> out(n);
    for (auto& p : out)
        p = static_cast<std::uint8_t>(pick(rng));
    return out;
}

// A file with one image whose data is the given hand-made code stream.
std::vector<std::uint8_t> handCoded(int width, int height, int paletteSize, int minCodeSize,
                                    std::vector<Code> codes)
{
    // The screen's global map has paletteSize entries, and the image descriptor covers the whole
    // screen.
    GifWriter gif;
    gif.screen(width, height, palette(paletteSize)).imageDescriptor(width, height);
    // packCodes packs each Code as {value, bit width} in the given order. Because the test chooses
    // every code's width itself, it can check exactly when the reader must widen its codes.
    return gif.imageData(minCodeSize, testimg::packCodes(codes)).trailer().bytes();
}

TEST(GifRead, DecodesAPictureWithItsColorTable)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 15; ++i)
        pixels.push_back(static_cast<std::uint8_t>(i % 8));
    const Palette map = palette(8);
    // Five by three pixels cycle through indices 0 to 7, so every entry of the 8-entry map is
    // used.
    const auto r = read(testimg::simpleGif(picture(5, 3, pixels), map));

    ASSERT_TRUE(r.image);
    EXPECT_EQ(r.diagnostics, "");
    EXPECT_EQ(r.image->width, 5);
    EXPECT_EQ(r.image->height, 3);
    // Five bytes per row are rounded up to the next multiple of four, which is 8.
    EXPECT_EQ(r.image->stride, 8);
    EXPECT_EQ(unpadded(*r.image), pixels);
    // The highest index used is 7, so 8 entries are kept. Index 7 needs 3 bits, and the smallest
    // allowed depth holding it is 4.
    EXPECT_EQ(r.image->colorCount, 8);
    EXPECT_EQ(r.image->colorTable, tableOf(map, 8));
    EXPECT_FALSE(r.image->transparent);
    EXPECT_EQ(r.image->bitDepth, 4);
}

TEST(GifRead, PadsRowsToAMultipleOfFourBytesWithZeros)
{
    // The widths cover every remainder modulo 4, plus widths 4 and 8 that need no padding.
    for (int width : {1, 2, 3, 4, 5, 7, 8, 9}) {
        SCOPED_TRACE(width);
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * 2), 1);
        const auto r = read(testimg::simpleGif(picture(width, 2, pixels), palette(2)));
        ASSERT_TRUE(r.image);
        // Example: width 5 gives (5+3)/4*4 = 8, and width 4 stays 4.
        EXPECT_EQ(r.image->stride, (width + 3) / 4 * 4);
        ASSERT_EQ(r.image->pixels.size(), static_cast<std::size_t>(r.image->stride * 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < r.image->stride; ++x)
                EXPECT_EQ(r.image->pixels[static_cast<std::size_t>(y * r.image->stride + x)],
                          x < width ? 1 : 0);
    }
}

TEST(GifRead, TrimsTheColorCountToTheHighestIndexUsedAndBlanksUnusedEntries)
{
    // Indices 0 and 5 of a 256-entry map.
    const Palette map = palette(256);
    const auto r = read(testimg::simpleGif(picture(4, 1, {0, 5, 5, 0}), map));
    ASSERT_TRUE(r.image);
    EXPECT_EQ(r.image->colorCount, 6);
    EXPECT_EQ(r.image->bitDepth, 4);
    // Six entries of 3 bytes make 18 bytes. Entries 1 to 4 are unused and must stay zero, and
    // entry 5 starts at byte 15.
    std::vector<std::uint8_t> expected(18, 0);
    std::copy(map[0].begin(), map[0].end(), expected.begin());
    std::copy(map[5].begin(), map[5].end(), expected.begin() + 15);
    EXPECT_EQ(r.image->colorTable, expected);
}

TEST(GifRead, BitDepthIsTheFewestBitsHoldingTheHighestIndex)
{
    const struct {
        std::uint8_t highest;
        int depth;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {15, 4}, {16, 8}, {255, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.highest});
        // Pixels 0 and highest make highest the largest index in use, whatever the map size.
        const auto r = read(testimg::simpleGif(picture(2, 1, {0, c.highest}), palette(256)));
        ASSERT_TRUE(r.image);
        EXPECT_EQ(r.image->bitDepth, c.depth);
        EXPECT_EQ(r.image->colorCount, c.highest + 1);
    }
}

TEST(GifRead, TransparentIndexInUseGivesFourByteEntries)
{
    const Palette map = palette(4);
    // The third argument marks index 2 as transparent, and pixel 1 uses it.
    const auto r = read(testimg::simpleGif(picture(3, 1, {0, 2, 1}), map, 2));
    ASSERT_TRUE(r.image);
    EXPECT_TRUE(r.image->transparent);
    EXPECT_EQ(r.image->colorCount, 3);
    // With transparency, each of the 3 entries takes 4 bytes: opaque ones carry alpha 255, and the
    // transparent entry 2 is all zeros.
    const std::vector<std::uint8_t> expected = {map[0][0], map[0][1], map[0][2], 255, map[1][0], map[1][1],
                                                map[1][2], 255,       0,         0,   0,         0};
    EXPECT_EQ(r.image->colorTable, expected);
}

TEST(GifRead, TransparentIndexThatNoPixelUsesIsDropped)
{
    const Palette map = palette(4);
    // Index 3 is marked transparent but no pixel uses it. The highest used index is 1, so the
    // table keeps 2 plain 3-byte entries.
    const auto r = read(testimg::simpleGif(picture(3, 1, {0, 1, 1}), map, 3));
    ASSERT_TRUE(r.image);
    EXPECT_FALSE(r.image->transparent);
    EXPECT_EQ(r.image->colorCount, 2);
    EXPECT_EQ(r.image->colorTable, tableOf(map, 2));
}

TEST(GifRead, GraphicControlAppliesOnlyToTheImageItPrecedes)
{
    // A plain-text block takes the graphic control meant for it; the image after is opaque.
    const Palette map = palette(4);
    GifWriter gif;
    // The graphic control marks index 1 as transparent, and the image below does use index 1.
    gif.screen(2, 1, map).graphicControl(1);
    const std::uint8_t text[] = {0, 0, 0, 0, 2, 1, 8, 8, 0, 1, 'h', 'i'};
    // Had the control carried past the plain-text block, pixel 1 would make the image transparent.
    gif.extension(0x01, text).image(picture(2, 1, {0, 1})).trailer();
    const auto r = read(gif.bytes());
    ASSERT_TRUE(r.image);
    EXPECT_FALSE(r.image->transparent);
}

TEST(GifRead, InterlacedRowsComeBackInDisplayOrder)
{
    // Ten rows are stored as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    std::vector<std::uint8_t> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(static_cast<std::uint8_t>(i));
    // Rows are stored in four passes: every 8th row from 0, every 8th from 4, every 4th from 2,
    // every 2nd from 1.
    EXPECT_EQ(testimg::interlaceRows(rows, 1, 10), (std::vector<std::uint8_t>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
    // Maps a display row to its place in the stored order. Display row 1 is the sixth row stored
    // (index 5), and display row 2 is index 3.
    EXPECT_EQ(graphics::interlacedSourceRow(1, 10), 5);
    EXPECT_EQ(graphics::interlacedSourceRow(2, 10), 3);

    // Small heights leave later passes empty (height 1 has only the first pass), so heights 1 to
    // 19 cover every mix of passes. Each height gets its own seed.
    for (int height = 1; height <= 19; ++height) {
        SCOPED_TRACE(height);
        const auto pixels =
            randomPixels(static_cast<std::size_t>(3 * height), 16, static_cast<unsigned>(height));
        GifPicture p = picture(3, height, pixels);
        p.interlaced = true;
        const auto r = read(testimg::simpleGif(p, palette(16)));
        ASSERT_TRUE(r.image);
        EXPECT_EQ(unpadded(*r.image), pixels);
    }
}

TEST(GifRead, WithoutAnyColorMapTheDefaultMapApplies)
{
    const std::vector<std::uint8_t> indices = {0, 1, 2, 9, 12, 250, 252, 255};
    GifWriter gif;
    // The screen has no global map and the image has no local map, so only the reader's built-in
    // map is left.
    gif.screen(8, 1).image(picture(8, 1, indices)).trailer();
    const auto r = read(gif.bytes());
    ASSERT_TRUE(r.image);
    // All 256 entries are kept, because the highest index used is 255.
    EXPECT_EQ(r.image->colorCount, 256);
    // Indices the picture uses take their values from the built-in map. Every other index is
    // expected to be zero, as in the trimming test.
    const std::map<int, Rgb> expected = {{0, {0, 0, 0}},       {1, {248, 248, 248}}, {2, {248, 0, 0}},
                                         {9, {240, 240, 240}}, {12, {0, 0, 240}},    {250, {4, 0, 0}},
                                         {252, {0, 0, 4}},     {255, {0, 4, 4}}};
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        const auto found = expected.find(i);
        const Rgb want = found != expected.end() ? found->second : Rgb{0, 0, 0};
        const auto* entry = &r.image->colorTable[static_cast<std::size_t>(i * 3)];
        EXPECT_EQ((Rgb{entry[0], entry[1], entry[2]}), want);
    }
}

TEST(GifRead, LocalMapTakesPrecedenceOverTheGlobalMap)
{
    const Palette local = palette(8);
    // Every global entry is (9, 9, 9), so any entry read from the global map would show up.
    Palette global(4, Rgb{9, 9, 9});
    GifPicture p = picture(2, 1, {1, 6});
    p.localMap = local;
    const auto r = read(testimg::simpleGif(p, global));
    ASSERT_TRUE(r.image);
    // The highest index used is 6, so 7 entries are kept, all from the local map. Entry 6 starts
    // at byte 18.
    EXPECT_EQ(r.image->colorCount, 7);
    EXPECT_EQ(r.image->colorTable[3 * 6], local[6][0]);
    EXPECT_EQ(r.image->colorTable[3 * 1 + 2], local[1][2]);
}

TEST(GifRead, LzwCodeWidthGrowsWhenTheNextFreeCodeReachesTheLimit)
{
    // Minimum code size 2: clear 4, end 5. The entry made by code 3 is number 7, after which the
    // next free code is 8 and codes are 4 bits wide; 6 stands for "1 2".
    const auto r = read(handCoded(5, 1, 4, 2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {6, 4}, {5, 4}}));
    ASSERT_TRUE(r.image);
    EXPECT_EQ(r.diagnostics, "");
    EXPECT_EQ(unpadded(*r.image), (std::vector<std::uint8_t>{1, 2, 3, 1, 2}));
}

TEST(GifRead, LzwCodeForTheEntryBeingDefined)
{
    // Code 6 arrives while it is the next free code: it stands for the previous string plus
    // that string's first value ("0 0").
    const auto r = read(handCoded(3, 1, 4, 2, {{4, 3}, {0, 3}, {6, 3}, {5, 3}}));
    ASSERT_TRUE(r.image);
    EXPECT_EQ(r.diagnostics, "");
    EXPECT_EQ(unpadded(*r.image), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST(GifRead, ClearCodeEmptiesTheCodeTable)
{
    // Minimum code size 3 (clear 8, end 9). Codes 2 and 3 make entries 10 and 11; after the clear,
    // 11 is read as a value, and 13 (not yet defined) expands the emptied entry 11, not "2 3".
    const auto r =
        read(handCoded(7, 1, 16, 3, {{8, 4}, {1, 4}, {2, 4}, {3, 4}, {8, 4}, {11, 4}, {13, 4}, {9, 4}}));
    ASSERT_TRUE(r.image);
    // The first three values come before the second clear, and the last four come from codes 11
    // and 13 after it.
    EXPECT_EQ(unpadded(*r.image), (std::vector<std::uint8_t>{1, 2, 3, 11, 0, 0, 11}));
}

TEST(GifRead, LargePicturesRoundTripThroughTheCodeTableLimit)
{
    // Random pictures this large fill the code table. The test covers both writer policies:
    // clearing as soon as the table is full, or carrying on with the full table.
    const struct {
        int width, height, colors;
        bool clearWhenFull;
    } cases[] = {
        {200, 150, 256, true}, {200, 150, 256, false}, {97, 61, 16, true},   {97, 61, 16, false},
        {64, 64, 2, true},     {64, 64, 2, false},     {300, 300, 3, false}, {300, 1, 256, true},
        {1, 300, 4, true},     {400, 400, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " colours " << c.colors
                                        << (c.clearWhenFull ? " clear" : " deferred clear"));
        GifPicture p = picture(c.width, c.height,
                               randomPixels(static_cast<std::size_t>(c.width * c.height), c.colors, 7));
        p.lzw.clearWhenFull = c.clearWhenFull;
        // max keeps the map at two or more entries, since the 400x400 case uses one color.
        const auto r = read(testimg::simpleGif(p, palette(std::max(c.colors, 2))));
        ASSERT_TRUE(r.image);
        EXPECT_EQ(r.diagnostics, "");
        EXPECT_EQ(unpadded(*r.image), p.pixels);
    }
}

TEST(GifRead, AcceptedFilesWithTheirDiagnostics)
{
    const Palette map = palette(4);
    const GifPicture p = picture(4, 2, {0, 1, 2, 3, 3, 2, 1, 0});

    GifPicture noEnd = p;
    // The stream stops without an end code. The reader warns about this but keeps the pixels.
    noEnd.lzw.endCode = false;

    // More data than the picture needs: the rest is read up to the end code and dropped.
    GifPicture extra = p;
    extra.height = 1;

    GifPicture broken = p;
    // A minimum code size of 12 makes this image's data unreadable. When a good image follows, the
    // reader keeps the good one and says nothing, not even the multiple-images warning.
    broken.minCodeSize = 12;

    // Each case gives the file, the exact stderr text, and the pixels expected. In "extra data"
    // the descriptor says 4x1 but the stream holds all 8 values, and only the first row is kept.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string diagnostics;
        std::vector<std::uint8_t> pixels;
    } cases[] = {
        {"GIF87a", GifWriter("GIF87a").screen(4, 2, map).image(p).trailer().bytes(), "", p.pixels},
        {"unknown version", GifWriter("GIF90a").screen(4, 2, map).image(p).trailer().bytes(),
         "vemo2swf: warning: gifread: bad version number, not '87a' or '89a', trying anyway\n", p.pixels},
        {"no end code", testimg::simpleGif(noEnd, map),
         "vemo2swf: warning: gifread: missing EOD in data stream (common occurrence)\n", p.pixels},
        {"extra data",
         GifWriter()
             .screen(4, 1, map)
             .imageDescriptor(4, 1)
             .imageData(2, testimg::lzwCompress(p.pixels, 2))
             .trailer()
             .bytes(),
         "",
         {0, 1, 2, 3}},
        {"comment and application extensions",
         GifWriter()
             .screen(4, 2, map)
             .comment("made\rby hand")
             .application("NETSCAPE2.0", std::vector<std::uint8_t>{1, 0, 0})
             .image(p)
             .trailer()
             .bytes(),
         "", p.pixels},
        {"an image whose data cannot start, then a good one",
         GifWriter().screen(4, 2, map).image(broken).image(p).trailer().bytes(), "", p.pixels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = read(c.bytes);
        ASSERT_TRUE(r.image);
        EXPECT_EQ(r.diagnostics, c.diagnostics);
        EXPECT_EQ(unpadded(*r.image), c.pixels);
    }
}

TEST(GifRead, RefusedFilesWithTheirDiagnostics)
{
    const Palette map = palette(4);
    const GifPicture p = picture(4, 2, {0, 1, 2, 3, 3, 2, 1, 0});
    const auto good = testimg::simpleGif(p, map);
    // Returns a writer with just the header and a 4x2 screen with its map, for cases that add
    // broken blocks after it.
    auto withScreen = [&] { return GifWriter().screen(4, 2, map); };
    // Truncates a copy of the file to the given size, so a good file can be cut at a chosen point.
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };

    // A picture whose data spans several sub-blocks, for files cut inside it.
    GifPicture large = picture(64, 64, randomPixels(64 * 64, 16, 3));
    const auto largeFile = testimg::simpleGif(large, palette(16));
    // That is 6 + 7 + 48 + 10 + 1 = 72 bytes. The 10 descriptor bytes are the ',' introducer plus
    // 9.
    const std::size_t dataStart = 6 + 7 + 16 * 3 + 10 + 1; // header, screen, map, descriptor, code size
    // The first sub-block takes 256 bytes (a length byte plus 255 data bytes). So cutting at
    // dataStart + 256 lands just before the second length byte, and dataStart + 356 lands inside
    // the second block.
    ASSERT_GT(largeFile.size(), dataStart + 3 * 256);

    GifPicture smallMap = p;
    // The 8-entry local map takes 24 bytes. Cutting at 6 + 7 + 12 + 10 + 9 leaves the 4-entry
    // global map and the descriptor whole, but only 9 of the local map's bytes.
    smallMap.localMap = palette(8);

    // This line follows the specific cause whenever an image's data breaks after decoding has
    // begun.
    const std::string partial =
        "vemo2swf: warning: gifread: image reading error, recovery is off; partial data of a broken image\n";
    // Every case must give no image. "unknown extension" and "code size too large" are refused
    // without any output. Code 5 is past a 4-entry map: at the first pixel only the
    // undefined-entry line appears, and after a good pixel the partial line follows. Verbose adds
    // the out-of-bits line.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string diagnostics;
        GifReadOptions options = {};
    } cases[] = {
        {"empty", {}, "vemo2swf: warning: gifread: error reading magic number\n"},
        {"short magic", {'G', 'I', 'F', '8'}, "vemo2swf: warning: gifread: error reading magic number\n"},
        {"not a GIF", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "vemo2swf: warning: gifread: not a GIF file\n"},
        {"short screen descriptor", {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2}, "vemo2swf: warning: gifread: failed to read screen descriptor\n"},
        {"short global map", cut(good, 6 + 7 + 6), "vemo2swf: warning: gifread: bad colormap\nvemo2swf: warning: gifread: error reading global colormap\n"},
        {"bogus character", withScreen().raw({0x42}).bytes(), "vemo2swf: warning: gifread: bogus character 0x42\n"},
        {"end of file before the trailer", withScreen().bytes(), "vemo2swf: warning: gifread: EOF / read error on image data\n"},
        {"extension without a label", withScreen().raw({'!'}).bytes(),
         "vemo2swf: warning: gifread: EOF / read error on extension function code\n"},
        {"unknown extension", withScreen().extension(0x33, std::vector<std::uint8_t>{1, 2}).image(p).trailer().bytes(), ""},
        {"short image descriptor", withScreen().raw({',', 0, 0, 0, 0, 4}).bytes(),
         "vemo2swf: warning: gifread: couldn't read left/top/width/height\n"},
        {"short local map", cut(GifWriter().screen(4, 2, map).image(smallMap).bytes(), 6 + 7 + 12 + 10 + 9),
         "vemo2swf: warning: gifread: bad colormap\nvemo2swf: warning: gifread: error reading local colormap\n"},
        {"no code size", withScreen().imageDescriptor(4, 2).bytes(), "vemo2swf: warning: gifread: EOF / read error on image data\n"},
        {"complete image without the trailer", cut(good, good.size() - 1), "vemo2swf: warning: gifread: EOF / read error on image data\n"},
        {"cut inside a data block", cut(largeFile, dataStart + 256 + 100), "vemo2swf: warning: gifread: error in reading DataBlock\n" + partial},
        {"cut before a block length", cut(largeFile, dataStart + 256), "vemo2swf: warning: gifread: error in getting DataBlock size\n" + partial},
        {"codes run out (verbose)", handCoded(4, 2, 4, 2, {{4, 3}, {1, 3}, {2, 3}}),
         "vemo2swf: warning: gifread: ran off the end of input bits\n" + partial, GifReadOptions{.verbose = true}},
        {"codes run out", handCoded(4, 2, 4, 2, {{4, 3}, {1, 3}, {2, 3}}), partial},
        {"second image broken",
         GifWriter().screen(4, 2, map).image(p).imageDescriptor(4, 2).imageData(2, testimg::packCodes(std::vector<Code>{{4, 3}, {1, 3}, {5, 3}})).trailer().bytes(),
         "vemo2swf: warning: gifread: image reading error, recovery is off; 1 complete image and partial data of a broken image\n"},
        {"undefined colour at the first pixel", handCoded(4, 2, 4, 3, {{8, 4}, {5, 4}, {9, 4}}),
         "vemo2swf: warning: gifread: reference to undefined colormap entry\n"},
        {"undefined colour later", handCoded(4, 2, 4, 3, {{8, 4}, {1, 4}, {5, 4}, {9, 4}}),
         "vemo2swf: warning: gifread: reference to undefined colormap entry\n" + partial},
        {"table entry that is its own prefix", handCoded(4, 2, 4, 2, {{4, 3}, {0, 3}, {7, 3}, {1, 3}, {7, 4}}),
         "vemo2swf: warning: gifread: circular table entry BIG ERROR\n" + partial},
        {"table entries that refer to each other",
         GifWriter()
             .screen(4, 4, palette(16))
             .imageDescriptor(4, 4)
             .imageData(3, testimg::packCodes(std::vector<Code>{{8, 4}, {12, 4}, {0, 4}, {10, 4}, {1, 4}, {10, 4}}))
             .trailer()
             .bytes(),
         "vemo2swf: warning: gifread: circular table STACK OVERFLOW!\n" + partial},
        {"code size too large", [&] {
             // On its own, the unreadable image is refused silently, unlike the accepted case
             // where a good image follows it.
             GifPicture q = p;
             q.minCodeSize = 12;
             return testimg::simpleGif(q, map);
         }(), ""},
        {"two images", withScreen().image(p).image(p).trailer().bytes(),
         "vemo2swf: warning: gifread: Multiple Images in test.gif. Only single frame images are allowed\n"},
        {"zero width", withScreen().image(picture(0, 5, {})).trailer().bytes(), "vemo2swf: warning: gifread: empty image (width 0, height 5)\n"},
        {"zero height", withScreen().image(picture(7, 0, {})).trailer().bytes(), "vemo2swf: warning: gifread: empty image (width 7, height 0)\n"},
        {"absurd size", withScreen().imageDescriptor(65535, 65535).imageData(2, testimg::lzwCompress(p.pixels, 2)).trailer().bytes(),
         "vemo2swf: warning: gifread: image of 65535 x 65535 pixels is too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = read(c.bytes, c.options);
        EXPECT_FALSE(r.image);
        EXPECT_EQ(r.diagnostics, c.diagnostics);
    }
}

TEST(GifRead, RunningOutOfMemoryIsAnExceptionNotAnExit)
{
    GifReadOptions options;
    // The budget of 1000 bytes is below the 10000 bytes that one 100x100 image needs.
    options.memoryBudget = 1000;
    const auto bytes = testimg::simpleGif(picture(100, 100, randomPixels(100 * 100, 4, 1)), palette(4));
    std::string diagnostics;
    EXPECT_THROW(
        testimg::captureStderr([&] { return readGifMemory(bytes, "big.gif", options); }, diagnostics),
        graphics::GifOutOfMemory);
    EXPECT_EQ(diagnostics, "vemo2swf: warning: gifread: fatal error, out of memory\n");
}

TEST(GifRead, AnImageLeftAsideGivesItsMemoryBack)
{
    // Each 100 x 100 image holds 10000 bytes; the first is kept, the later ones are dropped one
    // after the other, so the reader never holds more than two at once.
    GifReadOptions options;
    // 25000 bytes fit two images of 10000 but not three.
    options.memoryBudget = 25000;
    const auto p = picture(100, 100, randomPixels(100 * 100, 4, 2));
    const auto bytes =
        GifWriter().screen(100, 100, palette(4)).image(p).image(p).image(p).image(p).trailer().bytes();
    std::string diagnostics;
    const auto image =
        testimg::captureStderr([&] { return readGifMemory(bytes, "four.gif", options); }, diagnostics);
    // The read ends with the ordinary multiple-images refusal, not GifOutOfMemory, so the budget
    // was never exceeded.
    EXPECT_FALSE(image);
    EXPECT_EQ(
        diagnostics,
        "vemo2swf: warning: gifread: Multiple Images in four.gif. Only single frame images are allowed\n");
}

TEST(GifRead, ReadsFromAFileByName)
{
    const std::string path = testing::TempDir() + "gifread_test.gif";
    const auto bytes = testimg::simpleGif(picture(2, 2, {0, 1, 1, 0}), palette(2));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string diagnostics;
    const auto image = testimg::captureStderr([&] { return graphics::readGif(path); }, diagnostics);
    // The file is removed before the first assertion, so a failure cannot leave it behind.
    std::remove(path.c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(unpadded(*image), (std::vector<std::uint8_t>{0, 1, 1, 0}));

    const auto missing =
        testimg::captureStderr([&] { return graphics::readGif("/nonexistent/x.gif"); }, diagnostics);
    // A path that cannot be opened gives no image and one "cannot open" line that names the path.
    EXPECT_FALSE(missing);
    EXPECT_EQ(diagnostics, "vemo2swf: warning: gifread: cannot open /nonexistent/x.gif\n");
}

} // namespace
