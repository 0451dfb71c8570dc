// Fuzz target: PNG decoding on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <variant>

#include "graphics/ImageError.h"
#include "graphics/PngRead.h"

// The input bytes are wrapped in a span directly, with no copy, and decoded under a pixel cap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    graphics::PngReadOptions options;
    options.maxPixels = std::size_t{1} << 22; // keeps each run short
    // Only PngError counts as a rejected input; any other exception leaves the function and the
    // fuzzer reports it.
    try {
        const auto image = graphics::readPngMemory({data, size}, options);
        // A color-mapped result may hold only indices below its color count; any index at or above
        // it traps, and the run is reported as a crash.
        if (const auto* mapped = std::get_if<graphics::ColorMappedImage>(&image)) {
            for (auto index : mapped->indices)
                if (index >= mapped->colorCount)
                    __builtin_trap();
        }
    } catch (const graphics::PngError&) {
    }
    return 0;
}
