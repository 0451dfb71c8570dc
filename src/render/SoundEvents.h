// The event sounds of a movie as the player meets them: a sound defined once (DefineSound: its
// format, rate, sample size, channels, sample count and data), started or stopped by a StartSound
// tag in a frame of a timeline (with its sound information: stop, no second instance, loops, in and
// out points, envelope), and every sound stopped by the StopSounds action. The player records each
// with the frame it happens in; what plays them (a video's sound track) decodes the definitions.
#pragma once

#include "render/Expected.h"

#include <cstdint>
#include <optional>
#include <span>

namespace render {

// How a DefineSound stores its samples.
enum class SoundFormat : std::uint8_t {
    Uncompressed = 0, // the byte order of the machine that made the movie: read as little-endian
    Adpcm = 1,
    Mp3 = 2,
    UncompressedLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    Speex = 11,
};

// The four rates a definition can name (5.5, 11, 22 and 44 kHz).
inline constexpr int kSoundRates[] = {5512, 11025, 22050, 44100};

// The rate in and out points count samples at, whatever the sound's own rate.
inline constexpr int kSoundPointRate = 44100;

struct SoundDefinition {
    std::uint16_t id = 0;
    std::uint8_t formatCode = 0; // a SoundFormat, or a code this reader does not know
    int rate = 0;                // Hz
    bool sixteenBit = false;
    bool stereo = false;
    std::uint32_t sampleCount = 0;      // per channel
    std::span<const std::uint8_t> data; // a view into the movie's bytes (MP3: the seek count first)
};

// The sound information of a StartSound (and of a button's sounds).
struct SoundInfo {
    bool syncStop = false;   // stops every instance of the sound instead of starting one
    bool noMultiple = false; // starts nothing when the sound already plays
    bool hasEnvelope = false;
    std::uint16_t loops = 1;                        // times played in all
    std::optional<std::uint32_t> inPoint, outPoint; // kSoundPointRate samples from the sound's start
};

struct StartSound {
    std::uint16_t soundId = 0;
    SoundInfo info;
};

// A DefineSound's body (after its id, which is given); fails when it is cut short.
Expected<SoundDefinition> readSoundDefinition(std::uint16_t id, std::span<const std::uint8_t> rest);

// A StartSound tag's body; fails when it is cut short.
Expected<StartSound> readStartSound(std::span<const std::uint8_t> body);

enum class SoundEventKind : std::uint8_t {
    Start,   // a StartSound (which may be a stop: see its info)
    StopAll, // the StopSounds action
};

struct SoundEvent {
    std::uint64_t frame = 0; // the playback's frame it happens in, from 1
    SoundEventKind kind = SoundEventKind::Start;
    StartSound start; // for Start
};

} // namespace render
