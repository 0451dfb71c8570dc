/*
 * Walks MP3 bytes frame by frame without decoding them. parseFrameHeader turns the four header
 * bytes into a frame's version, layer, bitrate, rate, channels, length and samples. scanMp3 skips
 * an ID3v2 tag and insists that a second frame follows the first. It then steps from header to
 * header, adding up frames and samples. The first frame is also tested as an encoder Info frame,
 * which is left out of the counts and may carry the encoder delay and padding.
 */
#include "audio/Mp3Frames.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace audio {

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kId3HeaderBytes = 10;
constexpr std::size_t kId3v1Bytes = 128;

// kbit/s by bitrate index 1 to 14.
constexpr std::array<int, 14> kMpeg1Layer1 = {32,  64,  96,  128, 160, 192, 224,
                                              256, 288, 320, 352, 384, 416, 448};
constexpr std::array<int, 14> kMpeg1Layer2 = {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr std::array<int, 14> kMpeg1Layer3 = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 14> kMpeg2Layer1 = {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
constexpr std::array<int, 14> kMpeg2Layer23 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// Hz by rate index 0 to 2, for MPEG-1; MPEG-2 halves them and MPEG-2.5 quarters them.
constexpr std::array<int, 3> kMpeg1Rates = {44100, 48000, 32000};

// index runs from 1 to 14, because parseFrameHeader rejects 0 and 15; MPEG-2 and 2.5 share one
// table for layers II and III.
int bitrateOf(MpegVersion version, int layer, int index)
{
    const auto i = static_cast<std::size_t>(index - 1);
    if (version == MpegVersion::Mpeg1)
        return layer == 1 ? kMpeg1Layer1[i] : layer == 2 ? kMpeg1Layer2[i] : kMpeg1Layer3[i];
    return layer == 1 ? kMpeg2Layer1[i] : kMpeg2Layer23[i];
}

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text)
{
    const std::size_t n = std::strlen(text);
    return at <= bytes.size() && bytes.size() - at >= n && std::memcmp(bytes.data() + at, text, n) == 0;
}

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Where the Info (Xing) header of a frame would stand: after the header and the side information.
std::size_t infoOffset(const Mp3FrameHeader& h)
{
    const bool mono = h.channels == 1;
    // MPEG-1 stereo gives 4 + 32 = 36 and mono gives 21; MPEG-2 and 2.5 stereo give 21 and mono
    // gives 13.
    if (h.version == MpegVersion::Mpeg1)
        return kHeaderBytes + (mono ? 17 : 32);
    return kHeaderBytes + (mono ? 9 : 17);
}

// Whether the frame is an encoder's Info frame (silent, holding the stream's length); the encoder
// delay and padding of a LAME tag in it go into stream.
bool readInfoFrame(std::span<const std::uint8_t> frame, const Mp3FrameHeader& h, Mp3Stream& stream)
{
    constexpr std::size_t kVbriOffset = kHeaderBytes + 32;
    // A VBRI header sits at a fixed 36 bytes. It marks the frame as Info, but nothing is read from
    // it.
    if (startsWith(frame, kVbriOffset, "VBRI"))
        return true;
    std::size_t at = infoOffset(h);
    if (!startsWith(frame, at, "Xing") && !startsWith(frame, at, "Info"))
        return false;
    at += 4;
    // A header cut short still marks the frame as Info, only without delay or padding.
    if (frame.size() < at + 4)
        return true;
    const std::uint32_t flags = bigEndian32(frame, at);
    at += 4;
    // Frame count, byte count, seek table and quality, each when its flag is set.
    at += (flags & 0x1 ? 4u : 0u) + (flags & 0x2 ? 4u : 0u) + (flags & 0x4 ? 100u : 0u) +
          (flags & 0x8 ? 4u : 0u);
    // The LAME extension: the encoder's name, then at byte 21 the delay and padding, 12 bits each.
    constexpr std::size_t kDelayAt = 21;
    if (startsWith(frame, at, "LAME") && frame.size() >= at + kDelayAt + 3) {
        const std::uint8_t* d = frame.data() + at + kDelayAt;
        // Three bytes hold two 12-bit values: with 0x24 0x05 0x40, delay is 0x240 = 576 and
        // padding is 0x540 = 1344.
        stream.encoderDelay = d[0] << 4 | d[1] >> 4;
        stream.encoderPadding = (d[1] & 0x0F) << 8 | d[2];
    }
    return true;
}

bool isTrailingTag(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // An ID3v1 tag counts only when exactly its 128 bytes are left; APETAGEX and LYRICSBEGIN tags
    // may have more bytes after them.
    const std::size_t left = bytes.size() - at;
    return (left == kId3v1Bytes && startsWith(bytes, at, "TAG")) || startsWith(bytes, at, "APETAGEX") ||
           startsWith(bytes, at, "LYRICSBEGIN");
}

} // namespace

std::optional<Mp3FrameHeader> parseFrameHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderBytes || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitrateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    // Rejected: version bits 1, layer bits 0, bitrate index 0 (free format, which gives no length)
    // and 15, and rate index 3.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    Mp3FrameHeader h;
    h.version = versionBits == 3   ? MpegVersion::Mpeg1
                : versionBits == 2 ? MpegVersion::Mpeg2
                                   : MpegVersion::Mpeg25;
    h.layer = 4 - layerBits;
    h.bitrate = bitrateOf(h.version, h.layer, bitrateIndex);
    const int divisor = h.version == MpegVersion::Mpeg1 ? 1 : h.version == MpegVersion::Mpeg2 ? 2 : 4;
    h.rate = kMpeg1Rates[static_cast<std::size_t>(rateIndex)] / divisor;
    h.channels = (bytes[3] >> 6) == 3 ? 1 : 2;
    const int padding = (bytes[2] >> 1) & 1;
    const long bits = static_cast<long>(h.bitrate) * 1000;
    if (h.layer == 1) {
        h.samples = 384;
        h.bytes = static_cast<std::size_t>((12 * bits / h.rate + padding) * 4);
    } else if (h.layer == 2 || h.version == MpegVersion::Mpeg1) {
        h.samples = 1152;
        // MPEG-1 layer III at 128 kbit/s and 44100 Hz gives 144 × 128000 / 44100 = 417 bytes, or
        // 418 with padding.
        h.bytes = static_cast<std::size_t>(144 * bits / h.rate + padding);
    } else {
        h.samples = 576;
        // MPEG-2 and 2.5 layer III at 64 kbit/s and 22050 Hz gives 72 × 64000 / 22050 = 208 bytes.
        h.bytes = static_cast<std::size_t>(72 * bits / h.rate + padding);
    }
    return h;
}

std::size_t id3v2Size(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kId3HeaderBytes || !startsWith(bytes, 0, "ID3"))
        return 0;
    // The size is stored in four bytes of seven bits; a footer adds ten bytes more.
    std::size_t size = 0;
    // A size byte with its top bit set means the tag is treated as absent.
    for (std::size_t i = 6; i < kId3HeaderBytes; ++i) {
        if (bytes[i] & 0x80)
            return 0;
        // Size bytes 0, 0, 2, 1 give 2 × 128 + 1 = 257, so the whole tag is 267 bytes.
        size = size << 7 | bytes[i];
    }
    const bool footer = (bytes[5] & 0x10) != 0;
    return std::min(bytes.size(), kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0));
}

std::optional<Mp3Stream> scanMp3(std::span<const std::uint8_t> bytes)
{
    std::size_t at = id3v2Size(bytes);
    const std::optional<Mp3FrameHeader> first = parseFrameHeader(bytes.subspan(at));
    if (!first || first->bytes > bytes.size() - at)
        return std::nullopt;
    // A second frame must follow the first, unless the file ends there.
    const std::size_t second = at + first->bytes;
    // Stepping over the first frame must land on another header, a trailing tag or the end of the
    // bytes.
    if (second < bytes.size() && !isTrailingTag(bytes, second) && !parseFrameHeader(bytes.subspan(second)))
        return std::nullopt;

    Mp3Stream stream;
    stream.version = first->version;
    stream.layer = first->layer;
    stream.rate = first->rate;
    stream.channels = first->channels;
    // The stream's format comes from this first frame even when it is the skipped Info frame, so
    // the later frames are compared against it.
    if (readInfoFrame(bytes.subspan(at, first->bytes), *first, stream))
        at += first->bytes;
    stream.offset = at;
    while (at < bytes.size()) {
        const std::optional<Mp3FrameHeader> h = parseFrameHeader(bytes.subspan(at));
        if (!h || h->bytes > bytes.size() - at) {
            // A header whose frame runs past the end also stops the walk; trailing stays false
            // when a recognised tag follows.
            stream.trailing = !isTrailingTag(bytes, at);
            break;
        }
        if (h->version != stream.version || h->layer != stream.layer || h->rate != stream.rate ||
            h->channels != stream.channels)
            stream.uniform = false;
        ++stream.frames;
        stream.samples += static_cast<std::uint64_t>(h->samples);
        at += h->bytes;
    }
    // size covers only the whole frames walked, not any tag or other bytes after them.
    stream.size = at - stream.offset;
    return stream;
}

} // namespace audio
