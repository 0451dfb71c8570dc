// The pictures of a GIF, each given its own palette of 256 colors: RGBA frames go through
// libavfilter's palettegen (the colors of that frame alone) and paletteuse (each pixel mapped to
// them, dithered), and come out as 8-bit paletted frames for FFmpeg's GIF encoder. Frames pass
// through one by one; none is kept.
#pragma once

#include "app/render/FfmpegLibraries.h"

namespace app {

class GifPalettes {
public:
    // Frames of width x height RGBA pixels with times in `timeBase`. With `transparent`, a color of
    // each palette is kept for the pixels that are less than half covered. Throws VideoError.
    GifPalettes(int width, int height, AVRational timeBase, bool transparent);
    ~GifPalettes();
    GifPalettes(const GifPalettes&) = delete;
    GifPalettes& operator=(const GifPalettes&) = delete;

    // The next frame (RGBA, kept by the caller), or none for the end. Throws VideoError.
    void push(AVFrame* frame);
    // The next paletted frame into `out` (unreferenced first); false when none is ready yet (or, after
    // the end, none is left). Throws VideoError.
    bool pull(AVFrame* out);

private:
    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
};

} // namespace app
