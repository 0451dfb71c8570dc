/*
 * Builds GIF byte streams for tests, piece by piece. GifWriter appends each block to its byte
 * buffer in the order it is called, so callers write the screen first and the trailer last. The
 * free functions supply what the blocks carry: LZW compression or hand-packed codes, packing bits
 * least-significant first, splitting data into length-prefixed sub-blocks, and reordering rows for
 * interlacing. LzwOptions can leave out the end code or skip the clear when the table fills, so
 * tests can produce unusual streams. simpleGif chains the usual blocks for a single picture.
 */
#include "GifWriter.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace testimg {

namespace {

// Collects codes of varying width least-significant bit first. For example, put(4,3) then put(5,4)
// leaves 0x2C pending with 7 bits counted, and finish writes it out.
class BitPacker {
public:
    void put(int value, int width)
    {
        bits_ |= static_cast<std::uint64_t>(value) << count_;
        count_ += width;
        while (count_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Writes any pending bits as a final byte with zero high bits. The buffer is moved out, so
    // this is called once.
    std::vector<std::uint8_t> finish()
    {
        if (count_ > 0)
            out_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
};

// Map size field: the smallest k with 2^(k+1) entries holding the map.
int mapSizeBits(std::size_t entries)
{
    // For 3 entries, 2<<0 is 2, which is too small, and 2<<1 is 4, which fits, so k is 1. For 256
    // entries, k is 7. A count of 0 or 1 gives 0, which means a map of two entries.
    int k = 0;
    while ((std::size_t{2} << k) < entries)
        ++k;
    if (k > 7)
        throw std::invalid_argument("colour map larger than 256 entries");
    return k;
}

} // namespace

std::vector<std::uint8_t> lzwCompress(std::span<const std::uint8_t> indices, int minCodeSize,
                                      const LzwOptions& options)
{
    // With minCodeSize 2, clear is 4, end is 5, the first free code is 6 and the starting width is
    // 3 bits.
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    BitPacker out;
    int width = minCodeSize + 1;
    int nextCode = clear + 2;
    std::unordered_map<std::uint32_t, int> table;

    // Written with the width in force; the width grows once the next code to be assigned no longer
    // fits, as encoders for this format do.
    auto emit = [&](int code) {
        // The code is written at the current width first. Widening comes afterwards, so the code
        // that crosses a power of two still goes out at the old width. The width is capped at 12.
        out.put(code, width);
        if (nextCode >= (1 << width) && width < 12)
            ++width;
    };
    auto restart = [&] {
        table.clear();
        nextCode = clear + 2;
        width = minCodeSize + 1;
    };

    emit(clear);
    if (!indices.empty()) {
        int current = indices[0];
        for (std::size_t i = 1; i < indices.size(); ++i) {
            // The key is the current code, which is at most 4095, joined with the next 8-bit
            // index, so it fits in 32 bits without collisions.
            const std::uint32_t key = static_cast<std::uint32_t>(current) << 8 | indices[i];
            auto found = table.find(key);
            if (found != table.end()) {
                current = found->second;
                continue;
            }
            emit(current);
            // Once 4096 codes are assigned, the table stops growing. Unless clearWhenFull is set,
            // later codes stay at 12 bits and no clear is sent.
            if (nextCode < 4096) {
                table.emplace(key, nextCode++);
                if (nextCode == 4096 && options.clearWhenFull) {
                    // This clear is written at width 12, before restart resets the width.
                    emit(clear);
                    restart();
                }
            }
            current = indices[i];
        }
        // Flushes the string still pending after the last index. For empty input only the clear
        // code (and the end code, if enabled) is written.
        emit(current);
    }
    if (options.endCode)
        emit(end);
    return out.finish();
}

// Writes the caller's codes exactly as given, at their given widths, for streams that compression
// would not produce.
std::vector<std::uint8_t> packCodes(std::span<const Code> codes)
{
    BitPacker out;
    for (const Code& c : codes)
        out.put(c.value, c.width);
    return out.finish();
}

std::vector<std::uint8_t> subBlocks(std::span<const std::uint8_t> bytes, std::size_t blockSize)
{
    std::vector<std::uint8_t> out;
    // For example, 300 bytes with blocks of 255 become a 255-byte block, then a 45-byte block,
    // then the terminating zero-length block. Empty input gives only the zero byte.
    for (std::size_t pos = 0; pos < bytes.size(); pos += blockSize) {
        const std::size_t n = std::min(blockSize, bytes.size() - pos);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                   bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
    }
    out.push_back(0);
    return out;
}

std::vector<std::uint8_t> interlaceRows(std::span<const std::uint8_t> pixels, int width, int height)
{
    std::vector<std::uint8_t> out;
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    // Rows are written in four passes: every 8th row from 0, every 8th from 4, every 4th from 2,
    // then every 2nd from 1. For height 5 the order is 0, 4, 2, 1, 3. The input must hold width
    // times height pixels.
    for (int pass = 0; pass < 4; ++pass)
        for (int row = kStart[pass]; row < height; row += kStep[pass])
            out.insert(out.end(), pixels.begin() + row * width, pixels.begin() + (row + 1) * width);
    return out;
}

int minCodeSizeFor(std::span<const std::uint8_t> pixels)
{
    int highest = 0;
    for (std::uint8_t p : pixels)
        highest = std::max<int>(highest, p);
    // Never below 2 bits. A highest index of 4 or 5 gives 3, because 1<<3 is the first power of
    // two above it.
    int bits = 2;
    while ((1 << bits) <= highest)
        ++bits;
    return bits;
}

GifWriter::GifWriter(std::string_view signature)
{
    bytes_.assign(signature.begin(), signature.end());
}

void GifWriter::word(int value)
{
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

void GifWriter::colorMap(const Palette& map)
{
    // The map is padded with black up to the power-of-two size that the size field says.
    const std::size_t size = std::size_t{2} << mapSizeBits(map.size());
    for (std::size_t i = 0; i < size; ++i) {
        const Rgb c = i < map.size() ? map[i] : Rgb{0, 0, 0};
        bytes_.insert(bytes_.end(), c.begin(), c.end());
    }
}

GifWriter& GifWriter::screen(int width, int height, const Palette& globalMap)
{
    word(width);
    word(height);
    std::uint8_t flags = 0x70; // 8 bits of color resolution
    if (!globalMap.empty())
        flags |= static_cast<std::uint8_t>(0x80 | mapSizeBits(globalMap.size()));
    bytes_.push_back(flags);
    bytes_.push_back(0); // background
    bytes_.push_back(0); // aspect
    if (!globalMap.empty())
        colorMap(globalMap);
    return *this;
}

GifWriter& GifWriter::graphicControl(int transparentIndex, int delay, int disposal)
{
    // The disposal method goes in bits 2 to 4 and the transparency flag in bit 0. Without
    // transparency the index byte is written as 0.
    const std::uint8_t flags =
        static_cast<std::uint8_t>((disposal & 7) << 2 | (transparentIndex >= 0 ? 1 : 0));
    const std::uint8_t data[4] = {flags, static_cast<std::uint8_t>(delay & 0xFF),
                                  static_cast<std::uint8_t>(delay >> 8 & 0xFF),
                                  static_cast<std::uint8_t>(transparentIndex >= 0 ? transparentIndex : 0)};
    return extension(0xF9, data);
}

GifWriter& GifWriter::comment(std::string_view text)
{
    return extension(0xFE, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

GifWriter& GifWriter::application(std::string_view identifier, std::span<const std::uint8_t> data)
{
    bytes_.push_back(0x21);
    bytes_.push_back(0xFF);
    bytes_.push_back(static_cast<std::uint8_t>(identifier.size()));
    bytes_.insert(bytes_.end(), identifier.begin(), identifier.end());
    const auto blocks = subBlocks(data);
    bytes_.insert(bytes_.end(), blocks.begin(), blocks.end());
    return *this;
}

GifWriter& GifWriter::extension(std::uint8_t label, std::span<const std::uint8_t> data)
{
    bytes_.push_back(0x21);
    bytes_.push_back(label);
    const auto blocks = subBlocks(data);
    bytes_.insert(bytes_.end(), blocks.begin(), blocks.end());
    return *this;
}

GifWriter& GifWriter::imageDescriptor(int width, int height, bool interlaced, const Palette& localMap)
{
    bytes_.push_back(0x2C);
    word(0);
    word(0);
    word(width);
    word(height);
    std::uint8_t flags = interlaced ? 0x40 : 0;
    if (!localMap.empty())
        flags |= static_cast<std::uint8_t>(0x80 | mapSizeBits(localMap.size()));
    bytes_.push_back(flags);
    if (!localMap.empty())
        colorMap(localMap);
    return *this;
}

GifWriter& GifWriter::imageData(int minCodeSize, std::span<const std::uint8_t> codeStream)
{
    bytes_.push_back(static_cast<std::uint8_t>(minCodeSize));
    const auto blocks = subBlocks(codeStream);
    bytes_.insert(bytes_.end(), blocks.begin(), blocks.end());
    return *this;
}

GifWriter& GifWriter::image(const GifPicture& picture)
{
    imageDescriptor(picture.width, picture.height, picture.interlaced, picture.localMap);
    // Interlaced pictures are reordered before compression. The code size is taken from the
    // original pixels, which hold the same values in any order.
    const std::vector<std::uint8_t> stored =
        picture.interlaced ? interlaceRows(picture.pixels, picture.width, picture.height) : picture.pixels;
    // A positive minCodeSize in the picture overrides the one derived from its pixels.
    const int codeSize = picture.minCodeSize > 0 ? picture.minCodeSize : minCodeSizeFor(picture.pixels);
    return imageData(codeSize, lzwCompress(stored, codeSize, picture.lzw));
}

GifWriter& GifWriter::raw(std::span<const std::uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

GifWriter& GifWriter::raw(std::initializer_list<std::uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

GifWriter& GifWriter::trailer()
{
    bytes_.push_back(0x3B);
    return *this;
}

std::vector<std::uint8_t> simpleGif(const GifPicture& picture, const Palette& globalMap, int transparentIndex)
{
    GifWriter gif;
    // The picture's own size is used as the screen size. The graphic control block is written only
    // when a transparent index is given.
    gif.screen(picture.width, picture.height, globalMap);
    if (transparentIndex >= 0)
        gif.graphicControl(transparentIndex);
    gif.image(picture).trailer();
    return gif.bytes();
}

} // namespace testimg
