// The floor of an export: the least work that makes a movie of the same placements. Plain loops
// compute each placement from integers and floats, a minimal bit packer encodes the tags into one
// buffer, and the buffer goes to a file in large blocks. No model, no tag objects, no virtual calls:
// what any exporter of these placements must at least do. The benchmarks measure the exporter and
// the SWF writer side by side with it.
#pragma once

#include "support/StressDesign.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace stress {

// The tags of a movie encoded into a buffer that goes to a file descriptor in large blocks (or,
// without one, stays in memory), with the helpers the floor movies need.
class FloorEncoder {
public:
    // fd -1 keeps every byte in memory.
    explicit FloorEncoder(int fd = -1);

    void bits(std::uint32_t value, unsigned width)
    {
        acc_ = acc_ << width | (value & ((std::uint64_t{1} << width) - 1u));
        count_ += width;
        if (count_ >= 32) {
            count_ -= 32;
            store32(static_cast<std::uint32_t>(acc_ >> count_));
        }
    }
    void align()
    {
        if (count_ % 8 != 0)
            bits(0, 8 - count_ % 8);
        while (count_ >= 8) {
            count_ -= 8;
            *at_++ = static_cast<std::uint8_t>(acc_ >> count_);
        }
    }
    void u8(std::uint8_t value) { *at_++ = value; }
    void u16(std::uint16_t value)
    {
        at_[0] = static_cast<std::uint8_t>(value);
        at_[1] = static_cast<std::uint8_t>(value >> 8);
        at_ += 2;
    }
    void u32(std::uint32_t value);

    // The movie header for a stage of 16-bit sizes in twips; endMovie fills in length and frames.
    void movieHeader(std::int32_t width, std::int32_t height, int framesPerSecond);
    // A PlaceObject2 that moves (or, with a character id, places) at depth, with a matrix (scale, and
    // a rotation when r0 or r1 is not 0) and a color transform of multiply terms.
    void placement(std::uint16_t depth, std::uint16_t character, std::int32_t sx, std::int32_t sy,
                   std::int32_t r0, std::int32_t r1, std::int32_t tx, std::int32_t ty,
                   const std::array<std::int32_t, 4>& mult);
    void showFrame() { u16(1 << 6); }
    // A rectangle shape (DefineShape3) of w × h twips around its centre, filled white.
    void rectangleShape(std::uint16_t id, std::int32_t w, std::int32_t h);
    // A DefineSprite header with the long length, filled in by endSprite; answers where it starts.
    std::uint64_t beginSprite(std::uint16_t id);
    void endSprite(std::uint64_t at, std::uint16_t frames);
    // The End tag, then the header's file length and frame count; answers the movie's size.
    std::uint64_t endMovie(std::uint16_t frames);

    // Bytes encoded so far.
    std::uint64_t size() const { return written_ + static_cast<std::uint64_t>(at_ - buffer_.data()); }
    // The bytes when there is no file.
    const std::vector<std::uint8_t>& bytes() const { return buffer_; }

private:
    void store32(std::uint32_t word)
    {
        at_[0] = static_cast<std::uint8_t>(word >> 24);
        at_[1] = static_cast<std::uint8_t>(word >> 16);
        at_[2] = static_cast<std::uint8_t>(word >> 8);
        at_[3] = static_cast<std::uint8_t>(word);
        at_ += 4;
    }
    // Room for the next tag: the block goes to the file when full, or the buffer grows.
    void room();
    void flush();
    void patch(std::uint64_t at, std::uint64_t value, int bytes);

    int fd_;
    std::vector<std::uint8_t> buffer_;
    std::uint8_t* at_;
    std::uint64_t acc_ = 0;
    unsigned count_ = 0;
    std::uint64_t written_ = 0; // bytes handed to the file
};

// How the floor computes the actors' values.
enum class FloorMotion {
    // As the stress design's scripts move them: each value along its script's profile (the curved
    // ones from the model's tables, repeating ones within their period), interpolated as the model
    // interpolates. The same placements as the export's.
    Profiles,
    // Along straight lines from start to end: the least arithmetic that still gives every actor a
    // new placement in every frame.
    Straight,
};

// The movie of the stress design of `size`: its scenes of actors, each placed in every frame in
// which its position, size, intensity or color changed. Writes it to path; answers its size.
std::uint64_t writeFloorStressMovie(const StressSize& size, FloorMotion motion, const std::string& path);

} // namespace stress
