/*
 * Reads the few facts a page needs from a Flash movie's header: its version, stage size in pixels,
 * frame rate, frame count and, when set before the first frame, its background color. A CWS movie
 * is first inflated with zlib; an FWS movie is read in place. Reader walks the bytes and throws
 * MovieInfoError when a read would pass the end. readMovieInfo loads a file and puts its quoted
 * name in front of any error.
 */
#include "app/web/MovieInfo.h"
#include "platform/Printable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <zlib.h>

namespace app {

namespace {

constexpr std::size_t kSignatureAndLength = 8;
constexpr std::uint16_t kEndTag = 0;
constexpr std::uint16_t kShowFrameTag = 1;
constexpr std::uint16_t kSetBackgroundColorTag = 9;
constexpr int kTwipsPerPixel = 20;
// Movies this program writes are a few megabytes; a header claiming more than this is not believed
// when inflating (only the first frame's tags are read anyway).
constexpr std::size_t kMaxInflated = std::size_t{1} << 30;

// Reads little-endian integers and bit fields from a fixed buffer. Byte reads and bit reads share
// one position, and align drops the unread bits of a partly used byte.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte()
    {
        need(1);
        return data_[pos_++];
    }
    std::uint16_t u16()
    {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::uint32_t u32()
    {
        const std::uint32_t low = u16();
        return low | (static_cast<std::uint32_t>(u16()) << 16);
    }
    // Bits come from the most significant end of each byte. With byte 0x78 (0111 1000), bits(5)
    // gives 15 and leaves three bits for the next call.
    std::uint32_t bits(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (bitsLeft_ == 0) {
                current_ = byte();
                bitsLeft_ = 8;
            }
            --bitsLeft_;
            value = (value << 1) | ((static_cast<std::uint32_t>(current_) >> bitsLeft_) & 1u);
        }
        return value;
    }
    std::int32_t signedBits(int count)
    {
        const std::uint32_t raw = bits(count);
        // Sign-extends a `count`-bit value. With count 4, raw 0b1110 has its top bit set, so the
        // bits above it are filled with ones and the result is -2.
        if (count > 0 && (raw & (1u << (count - 1))))
            return static_cast<std::int32_t>(raw | ~((1u << (count - 1)) * 2 - 1));
        return static_cast<std::int32_t>(raw);
    }
    void align() { bitsLeft_ = 0; }
    void skip(std::size_t count)
    {
        need(count);
        pos_ += count;
    }
    bool atEnd() const { return pos_ >= size_; }

private:
    void need(std::size_t count) const
    {
        // The check is written as a subtraction so that a large count cannot overflow pos_ +
        // count. pos_ never passes size_, so size_ - pos_ does not wrap.
        if (size_ - pos_ < count)
            throw MovieInfoError("the movie is cut short");
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::uint8_t current_ = 0;
    int bitsLeft_ = 0;
};

std::vector<std::uint8_t> inflateBody(const std::vector<std::uint8_t>& bytes, std::uint32_t fileLength)
{
    if (fileLength < kSignatureAndLength)
        throw MovieInfoError("the movie's header gives a length shorter than the header");
    // The output is sized from the header's length minus the 8 uncompressed bytes, capped at
    // kMaxInflated, and later shrunk to what zlib produced.
    std::vector<std::uint8_t> out(std::min<std::size_t>(fileLength - kSignatureAndLength, kMaxInflated));
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw MovieInfoError("cannot set up decompression");
    stream.next_in = const_cast<Bytef*>(bytes.data() + kSignatureAndLength);
    stream.avail_in = static_cast<uInt>(bytes.size() - kSignatureAndLength);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    // A stream cut short still gives what it holds; the reader then says if the header is missing.
    if (result != Z_STREAM_END && result != Z_BUF_ERROR && result != Z_OK)
        throw MovieInfoError("the compressed movie is damaged");
    return out;
}

} // namespace

MovieInfo parseMovieInfo(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kSignatureAndLength || bytes[1] != 'W' || bytes[2] != 'S' ||
        (bytes[0] != 'F' && bytes[0] != 'C'))
        throw MovieInfoError("not a Flash movie (no FWS or CWS signature)");
    MovieInfo info;
    info.version = bytes[3];
    // Bytes 4 to 7 hold the total file length, little-endian; it only sizes the inflated buffer.
    const std::uint32_t fileLength = Reader(bytes.data() + 4, 4).u32();

    std::vector<std::uint8_t> inflated;
    const std::uint8_t* body = bytes.data() + kSignatureAndLength;
    std::size_t bodySize = bytes.size() - kSignatureAndLength;
    if (bytes[0] == 'C') {
        inflated = inflateBody(bytes, fileLength);
        body = inflated.data();
        bodySize = inflated.size();
    }
    Reader in(body, bodySize);
    // The stage rectangle is packed as a 5-bit field width followed by four signed fields of that
    // width, in twips. A stage from 0 to 11000 by 0 to 8000 twips gives 550 by 400 pixels.
    const int fieldBits = static_cast<int>(in.bits(5));
    const std::int32_t xMin = in.signedBits(fieldBits);
    const std::int32_t xMax = in.signedBits(fieldBits);
    const std::int32_t yMin = in.signedBits(fieldBits);
    const std::int32_t yMax = in.signedBits(fieldBits);
    in.align();
    info.width = static_cast<int>(std::lround((static_cast<double>(xMax) - xMin) / kTwipsPerPixel));
    info.height = static_cast<int>(std::lround((static_cast<double>(yMax) - yMin) / kTwipsPerPixel));
    if (info.width <= 0 || info.height <= 0)
        throw MovieInfoError("the movie's stage is empty");
    // The frame rate is 8.8 fixed point, so 0x1800 gives 24.0.
    info.frameRate = in.u16() / 256.0;
    info.frameCount = in.u16();

    // The background color is set before the first frame shows.
    while (!in.atEnd()) {
        // Each tag header packs a 10-bit code above a 6-bit length. A length of 0x3f means the
        // real length follows as 32 bits. The header 0x0243 gives code 9 (background color) with
        // length 3.
        const std::uint16_t codeAndLength = in.u16();
        const std::uint16_t code = codeAndLength >> 6;
        std::uint32_t length = codeAndLength & 0x3f;
        if (length == 0x3f)
            length = in.u32();
        if (code == kEndTag || code == kShowFrameTag)
            break;
        if (code == kSetBackgroundColorTag && length >= 3) {
            Rgb color;
            color.red = in.byte();
            color.green = in.byte();
            color.blue = in.byte();
            info.background = color;
            break;
        }
        in.skip(length);
    }
    return info;
}

MovieInfo readMovieInfo(const std::filesystem::path& movie)
{
    std::ifstream file(movie, std::ios::binary);
    if (!file)
        throw MovieInfoError("cannot open " + platform::quoted(movie.string()) + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        throw MovieInfoError("cannot read " + platform::quoted(movie.string()) + ": " + std::strerror(errno));
    try {
        return parseMovieInfo(bytes);
    } catch (const MovieInfoError& e) {
        throw MovieInfoError(platform::quoted(movie.string()) + ": " + e.what());
    }
}

// Each channel is written as two lower-case hex digits: red 255, green 128, blue 0 gives
// "#ff8000".
std::string cssColor(const Rgb& color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
    return text;
}

} // namespace app
