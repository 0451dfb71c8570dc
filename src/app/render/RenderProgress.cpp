/*
 * Reports progress in one of three styles: a JSON record through record, a terminal line rewritten
 * in place through line, or nothing. seeking and encoding thin out their reports, and encoding
 * also keeps its latest counts for failed. done and failed clear any terminal line before their
 * closing record, and ended_ stops a failed after done from writing a second one.
 */
#include "app/render/RenderProgress.h"

#include "platform/Diagnostics.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace app {

namespace {

// A record every this many frames (and the last), so that a long video prints a few lines a second.
constexpr std::uint64_t kEvery = 5;
// Playing to --from draws nothing and goes fast: fewer records.
constexpr std::uint64_t kSeekEvery = 100;

// One decimal place: 6.84 seconds reads "6.8".
std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

} // namespace

// The terminal line is used only in Line style and only when the platform reports that standard
// error shows progress.
RenderProgress::RenderProgress(ProgressStyle style)
    : style_(style), lineEnabled_(style == ProgressStyle::Line && platform::showsProgress(STDERR_FILENO))
{
}

// Clears a terminal line that is still showing when neither done nor failed ran.
RenderProgress::~RenderProgress()
{
    endLine();
}

void RenderProgress::seeking(std::uint64_t frame, std::uint64_t of)
{
    // Reports every 100th frame and the last two before `of`: with of 250, frames 100, 200, 249
    // and 250 are reported.
    if (frame % kSeekEvery != 0 && frame + 1 < of)
        return;
    record("seeking", frame, of, 0);
    line("playing to frame " + std::to_string(of) + ": frame " + std::to_string(frame));
}

void RenderProgress::encoding(std::uint64_t frames, std::uint64_t of, double seconds)
{
    // Stored before the throttle below, so failed reports the latest counts even when they were
    // not printed; seeking stores none.
    frames_ = frames;
    of_ = of;
    seconds_ = seconds;
    // Reports frame 1 and every fifth frame after it: 1, 5, 10 and so on.
    if (frames % kEvery != 0 && frames != 1)
        return;
    record("encoding", frames, of, seconds);
    line("encoding frame " + std::to_string(frames) + " (" + secondsText(seconds) + " s; at most " +
         std::to_string(of) + " frames)");
}

void RenderProgress::done(std::uint64_t frames, double seconds, const std::string& file)
{
    // The terminal line is cleared first so the closing output does not land on it.
    endLine();
    record("done", frames, frames, seconds, "file", file);
    ended_ = true;
}

void RenderProgress::failed(const std::string& reason)
{
    endLine();
    if (!ended_)
        record("failed", frames_, of_, seconds_, "error", reason);
    ended_ = true;
}

void RenderProgress::record(const char* stage, std::uint64_t frame, std::uint64_t of, double seconds,
                            const char* key, const std::string& text)
{
    if (style_ != ProgressStyle::Json)
        return;
    // ordered_json keeps insertion order, so every record reads stage, frame, of, seconds, then
    // the optional key.
    nlohmann::ordered_json r;
    r["stage"] = stage;
    r["frame"] = frame;
    r["of"] = of;
    r["seconds"] = seconds;
    if (key)
        r[key] = text;
    // ASCII only, invalid UTF-8 replaced: one printable line whatever a name holds.
    platform::dataLine(r.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
}

void RenderProgress::line(const std::string& text)
{
    if (!lineEnabled_)
        return;
    // The carriage return goes back to the line's start, so each call overwrites the one before.
    std::fprintf(stderr, "\r%s", platform::consoleLine(text).c_str());
    std::fflush(stderr);
    lineShown_ = true;
    platform::setOpenConsoleLine(platform::OpenLine::Erase);
}

void RenderProgress::endLine()
{
    if (!lineShown_)
        return;
    // Erased only while the platform still reports the line open; "\033[K" clears from the cursor
    // to the end of the line.
    if (platform::openConsoleLine()) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    platform::setOpenConsoleLine(platform::OpenLine::None);
    lineShown_ = false;
}

} // namespace app
