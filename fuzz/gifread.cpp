// Fuzz target: the GIF reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "graphics/ImageError.h"
#include "graphics/gifread.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    graphics::GifReadOptions options;
    options.maxPixels = std::size_t{1} << 22; // keeps each run short
    // Only GifOutOfMemory is treated as an expected rejection here; any other exception escapes
    // the target and counts as a finding.
    try {
        const auto image = graphics::readGifMemory({data, size}, "fuzz.gif", options);
        // A decoded image must hold exactly stride × height pixels, or the run traps; an empty
        // result is accepted.
        if (image && image->pixels.size() !=
                         static_cast<std::size_t>(image->stride) * static_cast<std::size_t>(image->height))
            __builtin_trap();
    } catch (const graphics::GifOutOfMemory&) {
    }
    return 0;
}
