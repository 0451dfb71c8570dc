/*
 * Builds one libavfilter graph for each GIF, running from a buffer source through split into
 * palettegen and paletteuse and on to a buffersink. push feeds an RGBA frame in at the source, and
 * pull drains paletted frames out at the sink. The graph is owned here and freed by the
 * destructor; source_ and sink_ point into it. A caller pushes a frame and then pulls until pull
 * answers false.
 */
#include "app/render/GifPalettes.h"

#include "app/render/VideoEncoder.h"

#include <cstring>
#include <string>

namespace app {

namespace {

// Opens libavfilter on its first use, through ffmpegFilters.
const FfmpegFilters& filters()
{
    return ffmpegFilters();
}

std::string avText(int code)
{
    // Zero-filled, so the text is terminated even if av_strerror writes nothing.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpegLibraries().av_strerror(code, text, sizeof text);
    return text;
}

void check(int code, const std::string& what)
{
    if (code < 0)
        throw VideoError(what + ": " + avText(code));
}

// Finds the filter whose type has this name; the description below holds only one buffer and one
// buffersink.
AVFilterContext* filterNamed(const AVFilterGraph& graph, const char* name)
{
    for (unsigned i = 0; i < graph.nb_filters; ++i)
        if (std::strcmp(graph.filters[i]->filter->name, name) == 0)
            return graph.filters[i];
    throw VideoError(std::string("the GIF's filters have no ") + name);
}

} // namespace

GifPalettes::GifPalettes(int width, int height, AVRational timeBase, bool transparent)
{
    graph_ = filters().avfilter_graph_alloc();
    if (!graph_)
        throw VideoError("out of memory");
    // One palette a frame (stats_mode=single), used by the frame it was made of (new=1); with
    // transparency, a palette entry kept for it (reserve_transparent) and pixels below half cover
    // mapped to it.
    const std::string description =
        "buffer=video_size=" + std::to_string(width) + "x" + std::to_string(height) +
        ":pix_fmt=rgba:time_base=" + std::to_string(timeBase.num) + "/" + std::to_string(timeBase.den) +
        ":pixel_aspect=1/1,split[a][b];[a]palettegen=stats_mode=single:reserve_transparent=" +
        (transparent ? "1" : "0") + "[p];[b][p]paletteuse=new=1,buffersink";
    AVFilterInOut* inputs = nullptr;
    AVFilterInOut* outputs = nullptr;
    const int parsed = filters().avfilter_graph_parse2(graph_, description.c_str(), &inputs, &outputs);
    // The unconnected pads are freed whether or not parsing succeeded, before check can throw.
    filters().avfilter_inout_free(&inputs);
    filters().avfilter_inout_free(&outputs);
    check(parsed, "the GIF's filters cannot be made");
    check(filters().avfilter_graph_config(graph_, nullptr), "the GIF's filters cannot be made");
    // The source and sink can be looked up only after the graph is configured; both stay owned by
    // graph_.
    source_ = filterNamed(*graph_, "buffer");
    sink_ = filterNamed(*graph_, "buffersink");
}

GifPalettes::~GifPalettes()
{
    if (graph_)
        filters().avfilter_graph_free(&graph_);
}

void GifPalettes::push(AVFrame* frame)
{
    // With KEEP_REF the source takes its own reference, so the caller keeps the frame and may
    // reuse it.
    check(filters().av_buffersrc_add_frame_flags(source_, frame, AV_BUFFERSRC_FLAG_KEEP_REF),
          "a frame cannot be given its palette");
}

bool GifPalettes::pull(AVFrame* out)
{
    // Releases whatever the previous pull left in out before it is filled again.
    ffmpegLibraries().av_frame_unref(out);
    const int got = filters().av_buffersink_get_frame(sink_, out);
    // EAGAIN means the filters need more input; EOF means the end was pushed and everything has
    // been drained.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
        return false;
    check(got, "a frame cannot be given its palette");
    return true;
}

} // namespace app
