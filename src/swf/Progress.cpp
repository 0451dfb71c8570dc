#include "swf/Progress.h"

#include "platform/Diagnostics.h"

#include <unistd.h>

namespace swf {

ExportProgress::ExportProgress(std::size_t sceneCount, std::int64_t totalFrames, std::FILE* out)
    : ExportProgress(sceneCount, totalFrames, out,
                     isatty(fileno(out)) != 0 && !platform::consoleDiagnostics().quiet())
{
}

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
    if (percent != lastPercent_ || framesDone_ == totalFrames_) {
        lastPercent_ = percent;
        show(scene);
    }
}

void ExportProgress::show(std::size_t scene)
{
    std::fprintf(out_, "\rvemo2swf: exporting scene %zu of %zu, frame %lld of %lld (%d%%)", scene + 1,
                 sceneCount_, static_cast<long long>(framesDone_), static_cast<long long>(totalFrames_),
                 lastPercent_);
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
