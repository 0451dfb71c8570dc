/*
 * Writes the event sound tags: a sound definition whose MP3 frames are attached to the stream as a
 * payload rather than copied, and a start or stop of a sound. It also maps sample rates in Hz to
 * the rate codes a definition holds.
 */
#include "flash/FSounds.h"

#include "flash/FTagCodes.h"

namespace flash {

namespace {
constexpr std::uint8_t kFormatMp3 = 2;
} // namespace

std::optional<FSoundRate> soundRateOf(int hertz)
{
    // Only these four exact rates map; any other, such as 48000, gives none.
    switch (hertz) {
    case 5512:
        return FSoundRate::Rate5512;
    case 11025:
        return FSoundRate::Rate11025;
    case 22050:
        return FSoundRate::Rate22050;
    case 44100:
        return FSoundRate::Rate44100;
    default:
        return std::nullopt;
    }
}

FDTDefineSound::FDTDefineSound(FSoundRate rate, bool stereo, std::uint32_t sampleCount,
                               std::int16_t seekSamples, std::vector<std::uint8_t> mp3Frames)
    : rate_(rate), stereo_(stereo), sampleCount_(sampleCount), seekSamples_(seekSamples),
      mp3_(std::move(mp3Frames))
{
}

void FDTDefineSound::writeTo(FSWFStream& out) const
{
    // The header is forced long. The frames are attached from mp3_, so this tag must stay alive
    // until the stream is written.
    out.writeTagWith(
        tag::DefineSound,
        [&](FSWFStream& body) {
            // The flag byte comes after the character id: 44100 Hz stereo gives 0x20 | 0x0C | 0x02
            // | 0x01 = 0x2F.
            body.writeU16(characterId());
            // Format (4 bits), rate (2), 16-bit samples (1), stereo (1).
            body.writeU8(static_cast<std::uint8_t>(kFormatMp3 << 4 | static_cast<unsigned>(rate_) << 2 |
                                                   1u << 1 | (stereo_ ? 1u : 0u)));
            body.writeU32(sampleCount_);
            // The signed skip count goes as its 16-bit two's complement.
            body.writeU16(static_cast<std::uint16_t>(seekSamples_));
            body.attachLargeData(mp3_.data(), mp3_.size());
        },
        true);
}

FCTStartSound FCTStartSound::start(std::uint16_t soundId, std::optional<std::uint16_t> loopCount)
{
    return FCTStartSound(soundId, false, loopCount);
}

FCTStartSound FCTStartSound::stop(std::uint16_t soundId)
{
    return FCTStartSound(soundId, true, std::nullopt);
}

void FCTStartSound::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::StartSound, [&](FSWFStream& body) {
        body.writeU16(soundId_);
        // Reserved (2 bits), sync stop, no multiple, envelope, loops, out point, in point.
        body.writeU8(static_cast<std::uint8_t>((syncStop_ ? 0x20u : 0u) | (loopCount_ ? 0x04u : 0u)));
        // The loop count follows only when given. stop passes none, so its flag byte is 0x20
        // alone.
        if (loopCount_)
            body.writeU16(*loopCount_);
    });
}

} // namespace flash
