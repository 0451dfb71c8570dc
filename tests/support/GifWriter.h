// A small GIF encoder for the tests: GIF87a/89a files with chosen color maps, pixels, interlacing,
// transparency and any number of images, plus the raw pieces (LZW codes, sub-blocks) to build
// broken files by hand.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testimg {

using Rgb = std::array<std::uint8_t, 3>;
using Palette = std::vector<Rgb>;

struct LzwOptions {
    // When the code table fills up: a clear code and a fresh table, or (off) keep emitting 12-bit
    // codes with the full table, as the format allows.
    bool clearWhenFull = true;
    bool endCode = true;
};

// The LZW code stream (not yet cut into sub-blocks) for color indices, starting with a clear code.
std::vector<std::uint8_t> lzwCompress(std::span<const std::uint8_t> indices, int minCodeSize,
                                      const LzwOptions& options = {});

// Codes packed least significant bit first, each with its own width: for hand-made streams.
struct Code {
    int value;
    int width;
};
std::vector<std::uint8_t> packCodes(std::span<const Code> codes);

// Data sub-blocks of at most blockSize bytes, and the terminating empty block.
std::vector<std::uint8_t> subBlocks(std::span<const std::uint8_t> bytes, std::size_t blockSize = 255);

// Rows in display order → rows in the order an interlaced image stores them.
std::vector<std::uint8_t> interlaceRows(std::span<const std::uint8_t> pixels, int width, int height);

// The fewest bits (at least 2) that hold every index in `pixels`: the usual minimum code size.
int minCodeSizeFor(std::span<const std::uint8_t> pixels);

struct GifPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width × height indices, display order
    Palette localMap;                 // none when empty; padded to a power of two
    bool interlaced = false;
    int minCodeSize = 0; // 0: minCodeSizeFor(pixels)
    LzwOptions lzw;
};

class GifWriter {
public:
    explicit GifWriter(std::string_view signature = "GIF89a");

    // The screen descriptor and, when given, the global map (padded to a power of two).
    GifWriter& screen(int width, int height, const Palette& globalMap = {});
    // A graphic control extension; a transparent index below 0 leaves the flag off.
    GifWriter& graphicControl(int transparentIndex, int delay = 0, int disposal = 0);
    GifWriter& comment(std::string_view text);
    GifWriter& application(std::string_view identifier, std::span<const std::uint8_t> data);
    // Any extension: introducer, label, the data as sub-blocks.
    GifWriter& extension(std::uint8_t label, std::span<const std::uint8_t> data);
    GifWriter& image(const GifPicture& picture);
    // The image descriptor and local map alone, for images whose data is written by hand.
    GifWriter& imageDescriptor(int width, int height, bool interlaced = false, const Palette& localMap = {});
    // The minimum code size byte and the code stream cut into sub-blocks.
    GifWriter& imageData(int minCodeSize, std::span<const std::uint8_t> codeStream);
    GifWriter& raw(std::span<const std::uint8_t> bytes);
    GifWriter& raw(std::initializer_list<std::uint8_t> bytes);
    GifWriter& trailer();

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    void word(int value);
    void colorMap(const Palette& map);

    std::vector<std::uint8_t> bytes_;
};

// A whole single-image file: screen of the picture's size, a global map, the image, the trailer.
std::vector<std::uint8_t> simpleGif(const GifPicture& picture, const Palette& globalMap,
                                    int transparentIndex = -1);

} // namespace testimg
