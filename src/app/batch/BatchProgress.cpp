/*
 * Draws the batch's progress line. progressLine builds the text and fits it to the terminal's
 * width, and BatchProgress::show writes it over the previous line with a carriage return and an
 * erase-to-end-of-line sequence. When the line goes to standard error, show and clear tell the
 * console layer whether a line is open, so a message printed in between erases the line first.
 * clear removes the line only if one was drawn and is still there.
 */
#include "app/batch/BatchProgress.h"

#include "platform/Diagnostics.h"
#include "platform/Printable.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace app {

namespace {

constexpr size_t kDefaultWidth = 80;

// Gives the width in columns from TIOCGWINSZ, or 80 when out is not a terminal or reports zero
// columns.
size_t terminalWidth(std::FILE* out)
{
    winsize size{};
    if (::ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultWidth;
}

// Formats whole seconds as m:ss and drops the fraction, so 125.9 gives "2:05". Minutes are not
// wrapped into hours, so 3725 gives "62:05".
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
    std::string line = platform::consoleLine(std::to_string(done) + "/" + std::to_string(total) + " done, " +
                                             std::to_string(failed) + " failed, " + clock(elapsedSeconds));
    if (!current.empty()) {
        line += ", ";
        // One column stays free, so that the terminal does not wrap the line. The name is cut between
        // characters, and what a terminal would not show as itself is escaped first.
        const std::string shown = platform::printable(current);
        const size_t used = platform::characterCount(line);
        // For example, width 80 with used 40 gives room 39, and used 79 or more gives room 0.
        const size_t room = width > used + 1 ? width - used - 1 : 0;
        // If room is 3 or less, the name is left out. Otherwise its last room-3 characters follow
        // "...", so a 50-character path in room 20 shows "..." and its last 17.
        if (platform::characterCount(shown) <= room)
            line += shown;
        else if (room > 3)
            line += "..." + std::string(platform::trailingCharacters(shown, room - 3));
    }
    // The counts alone can exceed the width, and then the line is cut to width-1 characters. A
    // width of 0 leaves it whole.
    if (width > 0 && platform::characterCount(line) >= width)
        line = platform::leadingCharacters(line, width - 1);
    return line;
}

BatchProgress::BatchProgress(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

void BatchProgress::show(int done, int total, int failed, const std::string& current, double elapsedSeconds)
{
    if (!enabled_)
        return;
    const std::string line = progressLine(done, total, failed, current, elapsedSeconds, terminalWidth(out_));
    // \r returns to column 0, and ESC[K erases whatever a longer previous line left to the right.
    std::fprintf(out_, "\r%s\x1b[K", line.c_str());
    std::fflush(out_);
    drawn_ = true;
    // A message printed meanwhile erases the line; the next update draws it again.
    if (out_ == stderr)
        platform::setOpenConsoleLine(platform::OpenLine::Erase);
}

void BatchProgress::clear()
{
    // On stderr the line is erased only if the console still has it open, since a message printed
    // since then may already have erased it.
    if (drawn_ && (out_ != stderr || platform::openConsoleLine())) {
        std::fputs("\r\x1b[K", out_);
        std::fflush(out_);
    }
    if (drawn_ && out_ == stderr)
        platform::setOpenConsoleLine(platform::OpenLine::None);
    drawn_ = false;
}

} // namespace app
