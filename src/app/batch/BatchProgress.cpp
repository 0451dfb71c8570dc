#include "app/batch/BatchProgress.h"

#include "platform/Text.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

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

// Where each character of UTF-8 text starts.
std::vector<size_t> characterStarts(std::string_view text)
{
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size();) {
        starts.push_back(at);
        const size_t length = platform::utf8SequenceLength(text.substr(at));
        at += length == 0 ? 1 : length;
    }
    return starts;
}

} // namespace

std::string terminalSafe(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string valid = platform::escapeStrayBytes(text);
    std::string out;
    out.reserve(valid.size());
    const auto escape = [&out](unsigned byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0Fu];
    };
    for (size_t i = 0; i < valid.size(); ++i) {
        const auto c = static_cast<unsigned char>(valid[i]);
        if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else if (c == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0) {
            // U+0080 to U+009F, the C1 controls (0x9B starts an escape sequence on some terminals).
            escape(0xC2);
            escape(static_cast<unsigned char>(valid[++i]));
        } else {
            out += valid[i];
        }
    }
    return out;
}

std::string progressLine(size_t done, size_t total, size_t failed, const std::string& current,
                         double elapsedSeconds, size_t width)
{
    std::string line = "vemo2swf: " + std::to_string(done) + "/" + std::to_string(total) + " done, " +
                       std::to_string(failed) + " failed, " + clock(elapsedSeconds);
    if (width == 0)
        return line;
    if (!current.empty()) {
        line += ", ";
        const std::string name = terminalSafe(current);
        const std::vector<size_t> starts = characterStarts(name);
        // One column stays free, so that the terminal does not wrap the line.
        const size_t room = width > line.size() + 1 ? width - line.size() - 1 : 0;
        if (starts.size() <= room)
            line += name;
        else if (room > 3)
            line += "..." + name.substr(starts[starts.size() - (room - 3)]);
    }
    const std::vector<size_t> starts = characterStarts(line);
    if (starts.size() >= width)
        line.resize(starts[width - 1]);
    return line;
}

BatchProgress::BatchProgress(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

void BatchProgress::show(size_t done, size_t total, size_t failed, const std::string& current,
                         double elapsedSeconds)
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
