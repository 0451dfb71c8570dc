// FFmpeg's libraries, opened the first time a video is made: the program's other modes never map
// them (they would add tens of megabytes to every batch worker's address space). libavfilter, which
// brings many more libraries with it, is opened only for a GIF (its palettes are made by filters).
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace app {

// The functions the encoder calls, as the headers declare them.
#define VEMO_FFMPEG_FUNCTIONS(X)                                                                             \
    X(avutil, av_d2q)                                                                                        \
    X(avutil, av_free)                                                                                       \
    X(avutil, av_freep)                                                                                      \
    X(avutil, av_frame_alloc)                                                                                \
    X(avutil, av_frame_free)                                                                                 \
    X(avutil, av_frame_get_buffer)                                                                           \
    X(avutil, av_frame_make_writable)                                                                        \
    X(avutil, av_frame_unref)                                                                                \
    X(avutil, av_log_set_level)                                                                              \
    X(avutil, av_malloc)                                                                                     \
    X(avutil, av_opt_set)                                                                                    \
    X(avutil, av_strerror)                                                                                   \
    X(avcodec, av_packet_alloc)                                                                              \
    X(avcodec, av_packet_free)                                                                               \
    X(avcodec, av_packet_rescale_ts)                                                                         \
    X(avcodec, avcodec_alloc_context3)                                                                       \
    X(avcodec, avcodec_find_encoder_by_name)                                                                 \
    X(avcodec, avcodec_free_context)                                                                         \
    X(avcodec, avcodec_open2)                                                                                \
    X(avcodec, avcodec_parameters_from_context)                                                              \
    X(avcodec, avcodec_receive_packet)                                                                       \
    X(avcodec, avcodec_send_frame)                                                                           \
    X(avformat, av_interleaved_write_frame)                                                                  \
    X(avformat, av_write_trailer)                                                                            \
    X(avformat, avformat_alloc_output_context2)                                                              \
    X(avformat, avformat_free_context)                                                                       \
    X(avformat, avformat_new_stream)                                                                         \
    X(avformat, avformat_write_header)                                                                       \
    X(avformat, avio_alloc_context)                                                                          \
    X(avformat, avio_context_free)                                                                           \
    X(avformat, avio_flush)                                                                                  \
    X(swscale, sws_freeContext)                                                                              \
    X(swscale, sws_getContext)                                                                               \
    X(swscale, sws_scale)

// The functions of libavfilter that a GIF's palettes need.
#define VEMO_FFMPEG_FILTER_FUNCTIONS(X)                                                                      \
    X(avfilter, av_buffersink_get_frame)                                                                     \
    X(avfilter, av_buffersrc_add_frame_flags)                                                                \
    X(avfilter, avfilter_graph_alloc)                                                                        \
    X(avfilter, avfilter_graph_config)                                                                       \
    X(avfilter, avfilter_graph_free)                                                                         \
    X(avfilter, avfilter_graph_parse2)                                                                       \
    X(avfilter, avfilter_inout_free)

struct FfmpegLibraries {
// `name` is a function's name, not an expression: it cannot take parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define VEMO_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    VEMO_FFMPEG_FUNCTIONS(VEMO_FFMPEG_POINTER)
#undef VEMO_FFMPEG_POINTER
};

struct FfmpegFilters {
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define VEMO_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    VEMO_FFMPEG_FILTER_FUNCTIONS(VEMO_FFMPEG_POINTER)
#undef VEMO_FFMPEG_POINTER
};

// The libraries of the major versions the program was built with, opened once (and kept for the
// process's life). Throws VideoError (app/render/VideoEncoder.h) naming a library that cannot be
// opened or a function it lacks.
const FfmpegLibraries& ffmpegLibraries();
// libavfilter, as ffmpegLibraries() opens the others.
const FfmpegFilters& ffmpegFilters();

} // namespace app
