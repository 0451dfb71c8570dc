/*
 * Turns a DefineSound's bytes into float samples, where -1.0 is the lowest 16-bit value.
 * decodeDefinedSound first sets the format from the definition's rate and stereo flag, then picks
 * a decoder by format code. Uncompressed bytes are converted one sample at a time. ADPCM is
 * decoded packet by packet: adpcmStep updates a predicted sample and step index kept for each
 * channel. MP3 goes through audio::readMp3 into a Trimmed sink, which drops the seek samples and
 * stops at the sample count. An unknown format, a decoder error or empty output comes back as a
 * readError.
 */
#include "render/SoundDecoder.h"

#include "audio/AudioError.h"
#include "audio/Mp3Reader.h"
#include "render/BitReader.h"

#include <algorithm>
#include <array>

namespace render {

namespace {

// Divisors that map a signed 16-bit sample into [-1, 1): -32768 gives -1.0 and 32767 gives just
// under 1.0. Eight-bit samples are first centred on 128 and then divided by 128.
constexpr float kFullScale16 = 32768.0f;
constexpr float kFullScale8 = 128.0f;

// Samples of one channel in an ADPCM packet: the first one given whole, then 4095 codes.
constexpr std::size_t kAdpcmPacketSamples = 4096;
// Highest valid step index. Every index taken from a header or moved by a code is held to 0..88,
// so kAdpcmSteps is never read out of range.
constexpr int kAdpcmLargestIndex = 88;

// The step sizes of IMA ADPCM, by step index.
constexpr std::array<int, kAdpcmLargestIndex + 1> kAdpcmSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// How the step index moves after a code of 2 to 5 bits, by the code's magnitude bits.
constexpr std::array<std::array<int, 16>, 4> kAdpcmIndexMoves = {{
    {-1, 2},
    {-1, -1, 2, 4},
    {-1, -1, -1, -1, 2, 4, 6, 8},
    {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16},
}};

// One channel's decoder state: the last sample and the current step index. Both are reset from
// each packet's header, so no error carries from one packet into the next.
struct AdpcmChannel {
    int sample = 0;
    int index = 0;
};

// Worked example with bits 4, index 0 (step 7) and code 5 (binary 0101). Bit 4 is set, so
// difference becomes 7 and step 3. Bit 2 is clear, so step becomes 1. Bit 1 is set, so difference
// becomes 8 and step 0. The final add leaves 8, and since the sign bit 8 is clear the sample rises
// by 8. The index then moves by kAdpcmIndexMoves[2][5], which is 4.
void adpcmStep(AdpcmChannel& c, std::uint32_t code, unsigned bits)
{
    const std::uint32_t sign = 1u << (bits - 1);
    int step = kAdpcmSteps[static_cast<std::size_t>(c.index)];
    int difference = 0;
    // The magnitude bits, highest first, each adding half the step of the one before.
    for (std::uint32_t bit = sign >> 1; bit != 0; bit >>= 1) {
        if (code & bit)
            difference += step;
        step >>= 1;
    }
    // Adds what is left of the step after the shifts, whatever the code holds. As a result, a code
    // with no magnitude bits set still moves the sample by step >> (bits - 1).
    difference += step;
    // Clamped to the 16-bit range, so the next prediction starts from a sample that fits. The sign
    // bit chooses between subtracting and adding.
    c.sample = std::clamp(c.sample + ((code & sign) ? -difference : difference), -32768, 32767);
    // The row is chosen by the code size (2 bits selects row 0), and the column by the magnitude
    // bits alone. So a 2-bit code only ever reads the first two entries of its row.
    c.index = std::clamp(c.index + kAdpcmIndexMoves[bits - 2][code & (sign - 1)], 0, kAdpcmLargestIndex);
}

// The data opens with a 2-bit field that gives the code size: values 0..3 mean 2..5 bits. The
// state holds two channels, which is the most a stereo flag can give.
void decodeAdpcm(std::span<const std::uint8_t> data, int channels, std::size_t sampleCount, audio::Pcm& pcm)
{
    BitReader in(data);
    const unsigned bits = in.bits(2) + 2;
    const auto n = static_cast<std::size_t>(channels);
    std::array<AdpcmChannel, 2> state{};
    // A packet's header: a whole sample (16 bits) and a step index (6 bits) per channel.
    const std::size_t headerBits = 22 * n;
    // Stops once sampleCount frames are made, or when fewer whole bytes remain than one more
    // packet header needs.
    while (pcm.samples.size() < sampleCount * n && in.remaining() * 8 >= headerBits && !in.overrun()) {
        for (std::size_t c = 0; c < n; ++c) {
            state[c].sample = in.sbits(16);
            state[c].index = std::min(static_cast<int>(in.bits(6)), kAdpcmLargestIndex);
        }
        // A header that is cut short adds nothing, so the output never holds a part of a frame.
        if (in.overrun())
            break;
        for (std::size_t c = 0; c < n; ++c)
            pcm.samples.push_back(static_cast<float>(state[c].sample) / kFullScale16);
        // Starts at 1 because the sample from the header is the packet's first sample.
        for (std::size_t i = 1; i < kAdpcmPacketSamples; ++i) {
            // The last byte's padding bits are no sample.
            if (pcm.samples.size() >= sampleCount * n)
                return;
            // The codes for every channel are read before any is applied. If the reader overruns
            // partway through a stereo pair, neither half of that frame is written.
            std::array<std::uint32_t, 2> codes{};
            for (std::size_t c = 0; c < n; ++c)
                codes[c] = in.bits(bits);
            if (in.overrun())
                return;
            for (std::size_t c = 0; c < n; ++c) {
                adpcmStep(state[c], codes[c], bits);
                pcm.samples.push_back(static_cast<float>(state[c].sample) / kFullScale16);
            }
        }
    }
}

// Ignores sampleCount and converts every byte given. With 16-bit data, a trailing odd byte is
// dropped.
void decodeUncompressed(std::span<const std::uint8_t> data, bool sixteenBit, audio::Pcm& pcm)
{
    if (sixteenBit) {
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            // Little-endian pair. For example, the bytes 0x00 and 0x80 give 0x8000, which is
            // -32768 and becomes -1.0.
            const auto s = static_cast<std::int16_t>(data[i] | data[i + 1] << 8);
            pcm.samples.push_back(static_cast<float>(s) / kFullScale16);
        }
    } else {
        // Eight-bit samples are unsigned, 128 the middle.
        for (const std::uint8_t b : data)
            pcm.samples.push_back((static_cast<float>(b) - kFullScale8) / kFullScale8);
    }
    const auto channels = static_cast<std::size_t>(pcm.format.channels);
    // Cuts a trailing partial frame. For example, 5 bytes of 8-bit stereo give 5 samples, which
    // are cut to 4.
    pcm.samples.resize(pcm.samples.size() - pcm.samples.size() % channels);
}

// Keeps what the decoder gives after the samples to skip, up to the sound's sample count.
class Trimmed : public audio::PcmSink {
public:
    Trimmed(audio::Pcm& pcm, std::size_t skip, std::size_t keep) : pcm_(pcm), skip_(skip), keep_(keep) {}
    // Takes the decoder's format, replacing the one decodeDefinedSound set from the definition.
    // write then divides by the decoder's channel count.
    void begin(audio::PcmFormat format) override { pcm_.format = format; }
    void write(std::span<const float> interleaved) override
    {
        const auto channels = static_cast<std::size_t>(pcm_.format.channels);
        std::size_t frames = interleaved.size() / channels;
        // Example: with skip_ at 1105 and a first write of 1152 frames, 1105 frames are skipped,
        // skip_ drops to 0 and 47 frames remain to keep.
        const std::size_t skipped = std::min(skip_, frames);
        skip_ -= skipped;
        frames -= skipped;
        // keep_ minus the frames already kept, computed without underflow. Once pcm_ holds keep_
        // frames, every later write adds nothing.
        frames = std::min(frames, keep_ - std::min(keep_, pcm_.frames()));
        const auto from = interleaved.begin() + static_cast<std::ptrdiff_t>(skipped * channels);
        pcm_.samples.insert(pcm_.samples.end(), from, from + static_cast<std::ptrdiff_t>(frames * channels));
    }

private:
    audio::Pcm& pcm_;
    std::size_t skip_;
    std::size_t keep_;
};

} // namespace

std::string soundFormatName(std::uint8_t formatCode)
{
    // Any byte can be cast to the 8-bit enum. A code with no matching case leaves the switch and
    // is named by its number.
    switch (static_cast<SoundFormat>(formatCode)) {
    case SoundFormat::Uncompressed:
    case SoundFormat::UncompressedLittleEndian:
        return "uncompressed";
    case SoundFormat::Adpcm:
        return "ADPCM";
    case SoundFormat::Mp3:
        return "MP3";
    case SoundFormat::Nellymoser16k:
    case SoundFormat::Nellymoser8k:
    case SoundFormat::Nellymoser:
        return "Nellymoser";
    case SoundFormat::Speex:
        return "Speex";
    }
    return "format " + std::to_string(formatCode);
}

Expected<audio::Pcm> decodeDefinedSound(const SoundDefinition& sound)
{
    audio::Pcm pcm;
    pcm.format = audio::PcmFormat{sound.rate, sound.stereo ? 2 : 1};
    switch (static_cast<SoundFormat>(sound.formatCode)) {
    case SoundFormat::Uncompressed:
    case SoundFormat::UncompressedLittleEndian:
        decodeUncompressed(sound.data, sound.sixteenBit, pcm);
        break;
    case SoundFormat::Adpcm:
        decodeAdpcm(sound.data, pcm.format.channels, sound.sampleCount, pcm);
        break;
    case SoundFormat::Mp3: {
        BitReader in(sound.data);
        // MP3 data starts with a signed 16-bit seek count. A negative count skips nothing (see the
        // std::max below).
        const std::int16_t seek = in.s16();
        if (in.overrun())
            return readError("its MP3 data is cut short");
        Trimmed trimmed(pcm, static_cast<std::size_t>(std::max<std::int16_t>(seek, 0)), sound.sampleCount);
        try {
            // Only AudioError is turned into a readError here.
            audio::readMp3(in.rest(), trimmed);
        } catch (const audio::AudioError& e) {
            return readError(std::string("its MP3 data cannot be decoded: ") + e.what());
        }
        break;
    }
    default:
        return readError(soundFormatName(sound.formatCode) + " sounds are not decoded");
    }
    // Empty output is a failure; it happens, for example, when the seek count covers every decoded
    // frame, or when sampleCount is 0 for ADPCM.
    if (pcm.samples.empty())
        return readError("it holds no samples");
    return pcm;
}

} // namespace render
