#include "app/batch/BatchProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace app {

namespace {

constexpr size_t kDefaultWidth = 80;

size_t terminalWidth(std::FILE* out)
{
    winsize size{};
    if (::ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultWidth;
}

std::string clock(double seconds)
{
    const long s = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

} // namespace

std::string progressLine(int done, int total, int failed, const std::string& current, double elapsedSeconds,
                         size_t width)
{
    std::string line = "vemo2swf: " + std::to_string(done) + "/" + std::to_string(total) + " done, " +
                       std::to_string(failed) + " failed, " + clock(elapsedSeconds);
    if (!current.empty()) {
        line += ", ";
        // One column stays free, so that the terminal does not wrap the line.
        const size_t room = width > line.size() + 1 ? width - line.size() - 1 : 0;
        if (current.size() <= room)
            line += current;
        else if (room > 3)
            line += "..." + current.substr(current.size() - (room - 3));
    }
    if (line.size() >= width && width > 0)
        line.resize(width - 1);
    return line;
}

BatchProgress::BatchProgress(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

void BatchProgress::show(int done, int total, int failed, const std::string& current, double elapsedSeconds)
{
    if (!enabled_)
        return;
    const std::string line = progressLine(done, total, failed, current, elapsedSeconds, terminalWidth(out_));
    std::fprintf(out_, "\r%s\x1b[K", line.c_str());
    std::fflush(out_);
    drawn_ = true;
}

void BatchProgress::print(const std::string& line)
{
    clear();
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
}

void BatchProgress::clear()
{
    if (drawn_) {
        std::fputs("\r\x1b[K", out_);
        std::fflush(out_);
    }
    drawn_ = false;
}

} // namespace app
