// Fuzz target: the JPEG header probe on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "graphics/ImageError.h"
#include "graphics/JpegProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        graphics::probeJpeg({data, size}, size % 2 == 1);
    } catch (const graphics::JpegError&) {
    }
    return 0;
}
