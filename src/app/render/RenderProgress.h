// How a video or a preview shows its progress (--progress): a line rewritten in place on a terminal
// (the default), one JSON object a line on standard output for a program to read, or nothing.
//   {"stage":"seeking","frame":40,"of":125,"seconds":0.0}       playing to --from, nothing drawn
//   {"stage":"encoding","frame":25,"of":1500,"seconds":1}       video frames made, at most `of`
//   {"stage":"done","frame":171,"of":171,"seconds":6.84,"file":"/full/path/show.mp4"}
//   {"stage":"failed","frame":0,"of":0,"seconds":0.0,"error":"not a Flash movie"}
// The last record is always "done" or "failed".
#pragma once

#include <cstdint>
#include <string>

namespace app {

enum class ProgressStyle { Line, Json, None };

class RenderProgress {
public:
    explicit RenderProgress(ProgressStyle style);
    ~RenderProgress();
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    // The playback has reached movie frame `frame`; the video starts with frame `of`.
    void seeking(std::uint64_t frame, std::uint64_t of);
    // `frames` video frames are made, `seconds` of video, of at most `of` frames.
    void encoding(std::uint64_t frames, std::uint64_t of, double seconds);
    // The file is written: the last record.
    void done(std::uint64_t frames, double seconds, const std::string& file);
    // Nothing was written, for `reason`: the last record.
    void failed(const std::string& reason);

private:
    void record(const char* stage, std::uint64_t frame, std::uint64_t of, double seconds,
                const char* key = nullptr, const std::string& text = "");
    void line(const std::string& text);
    void endLine();

    ProgressStyle style_;
    bool lineEnabled_;
    bool lineShown_ = false;
    bool ended_ = false;
    std::uint64_t frames_ = 0, of_ = 0;
    double seconds_ = 0;
};

} // namespace app
