#include "audio/SoundFileReader.h"

#include "audio/AudioError.h"
#include "audio/PcmForwarder.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace audio {

namespace {

// The file as libsndfile's virtual input: reads and seeks within the bytes, nothing written.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t lengthOf(void* data)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size());
}

sf_count_t seekIn(sf_count_t offset, int whence, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = size;
    // Offsets from a damaged header can be anything: the position stays within 0 and the end.
    if (offset > 0 && base > size - offset)
        file->position = size;
    else if (offset < 0 && base < -offset)
        file->position = 0;
    else
        file->position = base + offset;
    return file->position;
}

sf_count_t readFrom(void* out, sf_count_t count, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(std::min(count, size - file->position), 0, size);
    std::copy_n(file->bytes.data() + file->position, n, static_cast<std::uint8_t*>(out));
    file->position += n;
    return n;
}

sf_count_t writeTo(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t tellOf(void* data)
{
    return static_cast<MemoryFile*>(data)->position;
}

struct Closer {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

// Frames read at a time.
constexpr sf_count_t kChunkFrames = 4096;

} // namespace

DecodeSummary readSoundFile(std::span<const std::uint8_t> bytes, PcmSink& sink)
{
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{lengthOf, seekIn, readFrom, writeTo, tellOf};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, Closer> sound(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!sound) {
        // libsndfile's reasons end in a full stop; the caller's sentence goes on after them.
        std::string reason = sf_strerror(nullptr);
        while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
            reason.pop_back();
        throw AudioError(reason);
    }
    // Samples as floats from -1 to 1 whatever the file holds; integer files are scaled as such.
    sf_command(sound.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);

    PcmForwarder out(sink);
    out.begin(info.samplerate, info.channels);
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) *
                             static_cast<std::size_t>(info.channels));
    for (;;) {
        const sf_count_t n = sf_readf_float(sound.get(), chunk.data(), kChunkFrames);
        if (n <= 0)
            break;
        if (!out.write(chunk.data(), static_cast<std::size_t>(n)))
            break;
    }
    // A header that promised samples the file does not hold reads as the samples that are there.
    return out.finish();
}

} // namespace audio
