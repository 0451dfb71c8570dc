// Fuzz target: progressive-to-baseline transcoding on arbitrary bytes; whatever comes out must
// probe as a non-progressive JPEG (a probe error on our own output is a finding too).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/ImageError.h"
#include "graphics/JpegProbe.h"
#include "graphics/JpegTranscode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    graphics::JpegTranscodeOptions options;
    options.maxPixels = std::size_t{1} << 22; // keeps each run short
    options.maxScans = 100;
    std::optional<std::vector<std::uint8_t>> baseline;
    try {
        baseline = graphics::transcodeToBaseline({data, size}, options);
    } catch (const graphics::JpegError&) {
        return 0;
    }
    if (graphics::probeJpeg(*baseline).progressive)
        __builtin_trap();
    return 0;
}
