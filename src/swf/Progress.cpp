/*
 * Keeps one progress line on screen and rewrites it in place with a carriage return. frameDone
 * counts frames and redraws only when the whole percentage changes or the last frame is reached.
 * finish, which the destructor also runs, ends the line with a newline. On standard error it keeps
 * the platform's open-console-line flag in step, so a warning printed in between and finish agree
 * on who ends the line.
 */
#include "swf/Progress.h"

#include "platform/Diagnostics.h"

#include <string>

namespace swf {

ExportProgress::ExportProgress(std::size_t sceneCount, std::int64_t totalFrames, std::FILE* out)
    : ExportProgress(sceneCount, totalFrames, out, platform::showsProgress(fileno(out)))
{
}

// A zero or negative total is taken as 1, so the percentage never divides by zero.
ExportProgress::ExportProgress(std::size_t sceneCount, std::int64_t totalFrames, std::FILE* out, bool enabled)
    : sceneCount_(sceneCount), totalFrames_(totalFrames > 0 ? totalFrames : 1), out_(out), enabled_(enabled)
{
}

ExportProgress::~ExportProgress()
{
    finish();
}

void ExportProgress::frameDone(std::size_t scene)
{
    ++framesDone_;
    if (!enabled_)
        return;
    const int percent = static_cast<int>(framesDone_ * 100 / totalFrames_);
    // With 200 frames, frame 1 gives 0% (first draw) and frame 2 gives 1%, while frame 3 also
    // gives 1% and is not drawn.
    if (percent != lastPercent_ || framesDone_ == totalFrames_) {
        lastPercent_ = percent;
        show(scene);
    }
}

void ExportProgress::show(std::size_t scene)
{
    const std::string line = platform::consoleLine(
        "exporting scene " + std::to_string(scene + 1) + " of " + std::to_string(sceneCount_) + ", frame " +
        std::to_string(framesDone_) + " of " + std::to_string(totalFrames_) + " (" +
        std::to_string(lastPercent_) + "%)");
    std::fprintf(out_, "\r%s", line.c_str());
    std::fflush(out_);
    shown_ = true;
    if (out_ == stderr)
        platform::setOpenConsoleLine(true);
}

void ExportProgress::finish()
{
    if (shown_) {
        // A warning may have ended the line already.
        if (out_ != stderr || platform::openConsoleLine()) {
            std::fputc('\n', out_);
            std::fflush(out_);
        }
        if (out_ == stderr)
            platform::setOpenConsoleLine(false);
        shown_ = false;
    }
}

} // namespace swf
