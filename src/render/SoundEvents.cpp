/*
 * Reads the bodies of DefineSound and StartSound with a BitReader, field by field in the tag's bit
 * order. The reader's overrun flag is checked only once, after the last field, and a tag that ran
 * short is reported as cut short.
 */
#include "render/SoundEvents.h"

#include "render/BitReader.h"

namespace render {

Expected<SoundDefinition> readSoundDefinition(std::uint16_t id, std::span<const std::uint8_t> rest)
{
    BitReader in(rest);
    SoundDefinition d;
    d.id = id;
    d.formatCode = static_cast<std::uint8_t>(in.bits(4));
    // A 2-bit field, so the index is always 0..3 and within kSoundRates.
    d.rate = kSoundRates[in.bits(2)];
    d.sixteenBit = in.flag();
    d.stereo = in.flag();
    d.sampleCount = in.u32();
    if (in.overrun())
        return readError("its header is cut short");
    d.data = in.rest();
    return d;
}

Expected<StartSound> readStartSound(std::span<const std::uint8_t> body)
{
    BitReader in(body);
    StartSound s;
    s.soundId = in.u16();
    // The flags come in the order loops, out, in, but the fields follow in the order in, out,
    // loops. When the loops field is absent, loops keeps its default of 1.
    in.bits(2); // reserved
    s.info.syncStop = in.flag();
    s.info.noMultiple = in.flag();
    s.info.hasEnvelope = in.flag();
    const bool hasLoops = in.flag();
    const bool hasOutPoint = in.flag();
    const bool hasInPoint = in.flag();
    if (hasInPoint)
        s.info.inPoint = in.u32();
    if (hasOutPoint)
        s.info.outPoint = in.u32();
    if (hasLoops)
        s.info.loops = in.u16();
    // The envelope's points follow; what plays the sound tells that it leaves them out.
    if (in.overrun())
        return readError("it is cut short");
    return s;
}

} // namespace render
