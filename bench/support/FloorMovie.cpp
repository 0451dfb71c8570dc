/*
 * Encodes a Flash movie by hand: a bit packer writes tags into a byte buffer that either grows in
 * memory or is flushed to a file descriptor in blocks. Each tag method first calls room(), writes
 * placeholder header bytes and fills in the length once the body is known. beginSprite/endSprite
 * and movieHeader/endMovie work in pairs, the later call patching lengths and frame counts at
 * fixed offsets. writeFloorStressMovie drives the encoder with the stress actors and writes a move
 * only when a placement changes.
 */
#include "support/FloorMovie.h"

#include "model/Basics.h"
#include "model/Profiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace stress {

namespace {

// The buffer holds kBlock plus kTagRoom bytes, so a file-backed encoder flushes roughly one block
// at a time.
constexpr std::size_t kBlock = std::size_t{1} << 18;
constexpr std::size_t kTagRoom = 256; // more than any tag the floor writes at once

// One sign bit plus the width of the larger magnitude: 65536 has width 17, so 18 bits; 0 gives 1
// bit. Negation is done unsigned so no int32 value overflows.
unsigned signedBits(std::int32_t a, std::int32_t b)
{
    const auto mag = [](std::int32_t v) {
        return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    };
    return 1 + static_cast<unsigned>(std::bit_width(std::max(mag(a), mag(b))));
}

std::uint32_t u(std::int32_t v)
{
    return static_cast<std::uint32_t>(v);
}

} // namespace

FloorEncoder::FloorEncoder(int fd) : fd_(fd), buffer_(kBlock + kTagRoom), at_(buffer_.data()) {}

// Called only at the start of a tag, so a tag's saved header pointer stays valid, since nothing
// flushes or reallocates until the tag ends. In memory mode the buffer doubles and at_ is rebuilt
// from the used count.
void FloorEncoder::room()
{
    const auto used = static_cast<std::size_t>(at_ - buffer_.data());
    if (used + kTagRoom <= buffer_.size())
        return;
    if (fd_ >= 0) {
        flush();
        return;
    }
    buffer_.resize(buffer_.size() * 2);
    at_ = buffer_.data() + used;
}

// After the write, written_ is the file offset of buffer_[0].
void FloorEncoder::flush()
{
    const auto used = static_cast<std::size_t>(at_ - buffer_.data());
    const std::uint8_t* data = buffer_.data();
    std::size_t left = used;
    while (left > 0) {
        const ssize_t done = ::write(fd_, data, left);
        if (done <= 0)
            throw std::runtime_error("cannot write the floor movie");
        data += done;
        left -= static_cast<std::size_t>(done);
    }
    written_ += used;
    at_ = buffer_.data();
}

// Writes value little-endian at absolute offset at, into the buffer when that offset is not yet
// flushed, otherwise into the file. In memory mode written_ stays 0, so every patch lands in the
// buffer.
void FloorEncoder::patch(std::uint64_t at, std::uint64_t value, int bytes)
{
    std::uint8_t little[8];
    for (int i = 0; i < bytes; ++i)
        little[i] = static_cast<std::uint8_t>(value >> (8 * i));
    if (at >= written_) {
        std::copy_n(little, bytes, buffer_.data() + (at - written_));
        return;
    }
    if (::pwrite(fd_, little, static_cast<std::size_t>(bytes), static_cast<off_t>(at)) != bytes)
        throw std::runtime_error("cannot write the floor movie");
}

void FloorEncoder::u32(std::uint32_t value)
{
    u16(static_cast<std::uint16_t>(value));
    u16(static_cast<std::uint16_t>(value >> 16));
}

void FloorEncoder::placement(std::uint16_t depth, std::uint16_t character, std::int32_t sx, std::int32_t sy,
                             std::int32_t r0, std::int32_t r1, std::int32_t tx, std::int32_t ty,
                             const std::array<std::int32_t, 4>& mult)
{
    room();
    std::uint8_t* const header = at_;
    u16(0); // PlaceObject2's short header, filled in below
    // The matrix and color-transform flags are always set. A nonzero character adds the
    // has-character flag; zero sets the move flag, changing the object already at that depth.
    u8(static_cast<std::uint8_t>(0x0C | (character != 0 ? 0x02 : 0x01)));
    u16(depth);
    if (character != 0)
        u16(character);
    // Scale is always present, rotate-skew only when nonzero, and translate always; each group
    // states its field width in 5 bits.
    bits(1, 1);
    const unsigned scaleBits = signedBits(sx, sy);
    bits(scaleBits, 5);
    bits(u(sx), scaleBits);
    bits(u(sy), scaleBits);
    const bool rotated = r0 != 0 || r1 != 0;
    bits(rotated ? 1 : 0, 1);
    if (rotated) {
        const unsigned rotateBits = signedBits(r0, r1);
        bits(rotateBits, 5);
        bits(u(r0), rotateBits);
        bits(u(r1), rotateBits);
    }
    const unsigned translateBits = signedBits(tx, ty);
    bits(translateBits, 5);
    bits(u(tx), translateBits);
    bits(u(ty), translateBits);
    align();
    // One width serves all four multiply terms, and 256 needs 10 bits. The 0 and 1 before it mean
    // no add terms and multiply terms present.
    const unsigned termBits = std::max(signedBits(mult[0], mult[1]), signedBits(mult[2], mult[3]));
    bits(0, 1);
    bits(1, 1);
    bits(termBits, 4);
    for (const std::int32_t term : mult)
        bits(u(term), termBits);
    align();
    // The length counts the body without its 2 header bytes and must stay below 63 to fit the
    // short form.
    const auto length = static_cast<std::uint16_t>(26 << 6 | (at_ - header - 2));
    header[0] = static_cast<std::uint8_t>(length);
    header[1] = static_cast<std::uint8_t>(length >> 8);
}

void FloorEncoder::rectangleShape(std::uint16_t id, std::int32_t w, std::int32_t h)
{
    room();
    std::uint8_t* const header = at_;
    u16(0);
    u16(id);
    // The bounds are centred on the origin: 420 × 460 twips gives -210..210 and -230..230.
    const unsigned rectBits = signedBits(w / 2, h / 2);
    bits(rectBits, 5);
    bits(u(-(w / 2)), rectBits);
    bits(u(w / 2), rectBits);
    bits(u(-(h / 2)), rectBits);
    bits(u(h / 2), rectBits);
    align();
    u8(1); // one solid fill, white
    u8(0);
    u8(255);
    u8(255);
    u8(255);
    u8(255);
    u8(0);    // no line styles
    u8(0x10); // one fill bit, no line bits
    // Move to the top-right corner with fill 1, four straight edges, the end.
    const unsigned moveBits = signedBits(w / 2, h / 2);
    bits(0, 1);
    bits(0b00011, 5);
    bits(moveBits, 5);
    bits(u(w / 2), moveBits);
    bits(u(-(h / 2)), moveBits);
    bits(1, 1);
    const std::int32_t edges[4][2] = {{0, h}, {-w, 0}, {0, -h}, {w, 0}};
    for (const auto& edge : edges) {
        // Widths are stored minus 2, so at least 2. Each edge is axis-aligned, so one delta is
        // written, with the vertical flag set when dx is 0; {0, 460} needs 10 bits.
        const unsigned edgeBits = std::max(signedBits(edge[0], edge[1]), 2u);
        bits(1, 1);
        bits(1, 1);
        bits(edgeBits - 2, 4);
        bits(0, 1);
        bits(edge[0] == 0 ? 1 : 0, 1);
        bits(u(edge[0] == 0 ? edge[1] : edge[0]), edgeBits);
    }
    bits(0, 6);
    align();
    const auto length = static_cast<std::uint16_t>(32 << 6 | (at_ - header - 2));
    header[0] = static_cast<std::uint8_t>(length);
    header[1] = static_cast<std::uint8_t>(length >> 8);
}

void FloorEncoder::movieHeader(std::int32_t width, std::int32_t height, int framesPerSecond)
{
    room();
    u8('F');
    u8('W');
    u8('S');
    u8(4);
    u32(0);
    // The rectangle takes 5 + 4 × 16 = 69 bits, padded to 9 bytes, ending at offset 17. The 8.8
    // frame rate (25 fps gives 0x1900) follows at 17 and the frame count at 19, which endMovie
    // patches.
    bits(16, 5);
    bits(0, 16);
    bits(u(width), 16);
    bits(0, 16);
    bits(u(height), 16);
    align();
    u16(static_cast<std::uint16_t>(framesPerSecond << 8));
    u16(0);
}

std::uint64_t FloorEncoder::beginSprite(std::uint16_t id)
{
    room();
    // endSprite patches the 4-byte length at +2 and the frame count at +8, after the code, length
    // and id.
    const std::uint64_t at = size();
    u16(39 << 6 | 63);
    u32(0);
    u16(id);
    u16(0);
    return at;
}

void FloorEncoder::endSprite(std::uint64_t at, std::uint16_t frames)
{
    room();
    // The end tag is written first so that the length, size() - at - 6, includes it.
    u16(0);
    patch(at + 2, size() - at - 6, 4);
    patch(at + 8, frames, 2);
}

std::uint64_t FloorEncoder::endMovie(std::uint16_t frames)
{
    room();
    u16(0);
    // With a file, everything is flushed so both patches go through pwrite; in memory the buffer
    // is trimmed to exactly length bytes.
    const std::uint64_t length = size();
    if (fd_ >= 0)
        flush();
    else
        buffer_.resize(length);
    patch(4, length, 4);
    patch(19, frames, 2);
    return length;
}

namespace {

// One actor of the stress design: where it starts and where its scripts take it.
struct FloorActor {
    std::int32_t x0, y0, w0, h0, x1, y1, w1, h1;
    std::array<std::int32_t, 3> c0, c1;
    std::int32_t intensity;
    std::uint8_t across, down, fade, color; // profiles: x and width, y and height, intensity, color
    std::int32_t period;
    std::int32_t naturalW, naturalH; // twips
};

FloorActor stressActor(int n)
{
    // As support/StressDesign.cpp makes actor n.
    constexpr int kWidth = 640, kHeight = 480, kProfileTypes = 11;
    const int x = (n * 37) % (kWidth - 60), y = (n * 53) % (kHeight - 60);
    const int w = 20 + n % 40, h = 20 + (n * 3) % 40;
    const auto channel = [](int value) { return value % 256; };
    // Odd actors set the repeat bit on the across, fade and color profiles, never on down.
    const std::uint8_t repeat = n % 2 == 1 ? model::kRepeatBit : 0;
    const auto profile = [&](int shift) {
        return static_cast<std::uint8_t>((n + shift) % kProfileTypes | repeat);
    };
    // For example, n = 1 starts at (37, 53) sized 21 × 23, ends at (337, 253) sized 51 × 33, and
    // is naturally 420 × 460 twips.
    return {x,
            y,
            w,
            h,
            (x + 300) % (kWidth - 60),
            (y + 200) % (kHeight - 60),
            w + 30,
            h + 10,
            {channel(n * 41), channel(n * 67), channel(n * 89)},
            {channel(n * 13), channel(255 - (n * 7) % 256), channel(n * 29)},
            1000 + (n * 97) % 8000,
            profile(0),
            static_cast<std::uint8_t>((n + 5) % kProfileTypes),
            profile(3),
            profile(7),
            600 + 40 * (n % 13),
            w * 20,
            h * 20};
}

// What a placement shows: the matrix and color terms it is written from.
struct FloorPlacement {
    std::int32_t sx, sy, tx, ty;
    std::array<std::int32_t, 4> mult;
    bool operator==(const FloorPlacement&) const = default;
};

// Rounds half up: 10.53 pixels become 211 twips.
std::int32_t twips(float pixels)
{
    return static_cast<std::int32_t>(std::floor(static_cast<double>(pixels) * 20.0 + 0.5));
}

FloorPlacement placementOf(const FloorActor& a, float x, float y, float w, float h, int intensity,
                           const std::array<int, 3>& rgb)
{
    const std::int32_t W = twips(w), H = twips(h);
    FloorPlacement p{};
    // The scale is the displayed size over the natural size in 16.16 fixed point, so 630 over 420
    // twips gives 98304. The translation adds half the size because the shape is centred.
    p.sx = static_cast<std::int32_t>(static_cast<float>(W) / static_cast<float>(a.naturalW) * 65536.0f);
    p.sy = static_cast<std::int32_t>(static_cast<float>(H) / static_cast<float>(a.naturalH) * 65536.0f);
    p.tx = twips(x) + W / 2;
    p.ty = twips(y) + H / 2;
    // Channels become 256-scale terms: 255 gives 256 and 128 gives 128. Intensity 0..10000 goes to
    // 0..255 and then to that scale, so 10000 gives 256 and 5000 gives 127.
    for (std::size_t c = 0; c < 3; ++c)
        p.mult[c] = rgb[c] * 256 / 255;
    p.mult[3] = std::clamp(intensity, 0, 10000) * 255 / 10000 * 256 / 255;
    return p;
}

// The actor's placement at time t (ms) of a scene whose scripts end at `end`.
FloorPlacement profiled(const FloorActor& a, std::int32_t t, std::int32_t end)
{
    // Clamping holds the final placement after end, so the writer skips those frames as unchanged.
    const std::int32_t tc = std::min(t, end);
    const auto at = [&](std::uint8_t profile) {
        return model::shapedProgressAt(tc, 0, end, profile, a.period);
    };
    const std::int32_t across = at(a.across), down = at(a.down);
    const std::int32_t fade = at(a.fade), color = at(a.color);
    std::array<int, 3> rgb{};
    for (std::size_t c = 0; c < 3; ++c)
        rgb[c] = model::roundHalfUp(model::valueAtProgress(a.c0[c], a.c1[c], color));
    return placementOf(a, model::valueAtProgress(a.x0, a.x1, across),
                       model::valueAtProgress(a.y0, a.y1, down), model::valueAtProgress(a.w0, a.w1, across),
                       model::valueAtProgress(a.h0, a.h1, down),
                       model::roundHalfUp(model::valueAtProgress(10000, a.intensity, fade)), rgb);
}

// The same along straight lines.
FloorPlacement straight(const FloorActor& a, std::int32_t t, std::int32_t end)
{
    // An end of zero or less puts the actor at its end values; colors and intensity are truncated,
    // not rounded.
    const float p = end > 0 ? static_cast<float>(std::min(t, end)) / static_cast<float>(end) : 1.0f;
    const auto along = [p](std::int32_t from, std::int32_t to) {
        return static_cast<float>(from) + static_cast<float>(to - from) * p;
    };
    std::array<int, 3> rgb{};
    for (std::size_t c = 0; c < 3; ++c)
        rgb[c] = static_cast<int>(along(a.c0[c], a.c1[c]));
    return placementOf(a, along(a.x0, a.x1), along(a.y0, a.y1), along(a.w0, a.w1), along(a.h0, a.h1),
                       static_cast<int>(along(10000, a.intensity)), rgb);
}

} // namespace

std::uint64_t writeFloorStressMovie(const StressSize& size, FloorMotion motion, const std::string& path)
{
    constexpr int kWidth = 640, kHeight = 480, kFramePeriod = 40;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path);
    FloorEncoder out(fd);
    out.movieHeader(kWidth * 20, kHeight * 20, 1000 / kFramePeriod);

    std::vector<FloorActor> actors(static_cast<std::size_t>(size.actorsPerScene));
    std::vector<FloorPlacement> last(actors.size());
    // Scripts end two frames before the scene's last: with 50 frames, end is 1920 ms while the
    // frames run to 1960 ms.
    const std::int32_t end = kFramePeriod * (size.framesPerScene - 2);
    std::uint16_t nextId = 1;
    std::uint16_t mainFrames = 0;
    for (int s = 0; s < size.scenes; ++s) {
        // Scene s uses actors 7s onward, and each scene defines its own shapes with fresh ids
        // followed by its clip's id.
        for (std::size_t i = 0; i < actors.size(); ++i)
            actors[i] = stressActor(s * 7 + static_cast<int>(i));
        const std::uint16_t firstShape = nextId;
        for (const FloorActor& a : actors)
            out.rectangleShape(nextId++, a.naturalW, a.naturalH);
        const std::uint16_t clip = nextId++;
        const std::uint64_t sprite = out.beginSprite(clip);
        for (int k = 0; k < size.framesPerScene; ++k) {
            const std::int32_t t = kFramePeriod * k;
            for (std::size_t i = 0; i < actors.size(); ++i) {
                const FloorPlacement p = motion == FloorMotion::Profiles ? profiled(actors[i], t, end)
                                                                         : straight(actors[i], t, end);
                if (k != 0 && p == last[i])
                    continue;
                last[i] = p;
                // Frame 0 places shape firstShape + i at depth i + 1; later frames only move it,
                // and only when it changed.
                const auto character = k == 0 ? static_cast<std::uint16_t>(firstShape + i) : std::uint16_t{0};
                out.placement(static_cast<std::uint16_t>(i + 1), character, p.sx, p.sy, 0, 0, p.tx, p.ty,
                              p.mult);
            }
            out.showFrame();
        }
        out.endSprite(sprite, static_cast<std::uint16_t>(size.framesPerScene));
        // The scene's frame of the main timeline: the clip placed and shown.
        out.placement(1, clip, 65536, 65536, 0, 0, 0, 0, {256, 256, 256, 256});
        out.showFrame();
        // There is one main frame per scene, so endMovie patches in size.scenes.
        ++mainFrames;
    }
    const std::uint64_t length = out.endMovie(mainFrames);
    if (::close(fd) != 0)
        throw std::runtime_error("cannot write the floor movie");
    return length;
}

} // namespace stress
