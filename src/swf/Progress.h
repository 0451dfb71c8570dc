// One progress line on a terminal, updated in place while a long export runs. Silent when standard
// error is not a terminal, so scripts and tests see clean output, and when the console is quiet.
#pragma once

#include <cstdint>
#include <cstdio>

namespace swf {

class ExportProgress {
public:
    ExportProgress(std::size_t sceneCount, std::int64_t totalFrames, std::FILE* out = stderr);
    ExportProgress(std::size_t sceneCount, std::int64_t totalFrames, std::FILE* out, bool enabled);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // A frame of scene `scene` (0-based) is done.
    void frameDone(std::size_t scene);
    // Ends the line.
    void finish();

private:
    void show(std::size_t scene);

    std::size_t sceneCount_;
    std::int64_t totalFrames_;
    std::int64_t framesDone_ = 0;
    std::FILE* out_;
    bool enabled_;
    bool shown_ = false;
    int lastPercent_ = -1;
};

} // namespace swf
