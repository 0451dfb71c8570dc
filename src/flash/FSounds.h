// Event sounds: a sound defined once in the movie (MP3 frames) and started or stopped by a tag in a
// timeline's frame.
#pragma once

#include "flash/FObj.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace flash {

// The rates a sound definition names: 5.5, 11, 22 and 44 kHz.
enum class FSoundRate : std::uint8_t { Rate5512 = 0, Rate11025 = 1, Rate22050 = 2, Rate44100 = 3 };

// The code of a rate in Hz, or none for a rate a movie's sounds cannot have.
std::optional<FSoundRate> soundRateOf(int hertz);

// Tag 14 with format 2 (MP3): the frames are taken over by the tag (never copied); the sound's
// samples per channel and the samples to skip at its start (the encoder's and decoder's delay)
// precede them. Always 16-bit samples, as compressed sounds are.
class FDTDefineSound : public FDT {
public:
    FDTDefineSound(FSoundRate rate, bool stereo, std::uint32_t sampleCount, std::int16_t seekSamples,
                   std::vector<std::uint8_t> mp3Frames);
    void writeTo(FSWFStream& out) const override;
    bool holdsLargeData() const override { return true; }

private:
    FSoundRate rate_;
    bool stereo_;
    std::uint32_t sampleCount_;
    std::int16_t seekSamples_;
    std::vector<std::uint8_t> mp3_;
};

// Tag 15: starts the sound (looping loopCount times in all when given), or stops every instance of
// it that plays (syncStop).
class FCTStartSound : public FCT {
public:
    static FCTStartSound start(std::uint16_t soundId, std::optional<std::uint16_t> loopCount = std::nullopt);
    static FCTStartSound stop(std::uint16_t soundId);

    FCTStartSound(FCTStartSound&&) noexcept = default;
    void writeTo(FSWFStream& out) const override;

private:
    FCTStartSound(std::uint16_t soundId, bool syncStop, std::optional<std::uint16_t> loopCount)
        : soundId_(soundId), syncStop_(syncStop), loopCount_(loopCount)
    {
    }

    std::uint16_t soundId_;
    bool syncStop_;
    std::optional<std::uint16_t> loopCount_;
};

} // namespace flash
