// The batch's progress line on a terminal: one line on standard error, rewritten in place (designs
// done of the total, failures so far, the design being exported, the time taken so far). Nothing is
// drawn when standard error is not a terminal. Names are shown safely: a name's control bytes (an
// escape sequence, a tab, a line feed) and the bytes that are not UTF-8 appear as \xNN, so a name can
// neither move the cursor nor retitle the terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace app {

class BatchProgress {
public:
    BatchProgress(std::FILE* out, bool enabled);

    void show(std::size_t done, std::size_t total, std::size_t failed, const std::string& current,
              double elapsedSeconds);
    // Prints a message line (starting "vemo2swf: ", ending in a line feed) above the progress line.
    void print(const std::string& line);
    // Removes the progress line.
    void clear();

private:
    std::FILE* out_;
    bool enabled_;
    bool drawn_ = false;
};

// Text as a terminal may be given it: control characters (C0, DEL and C1) and stray bytes as \xNN.
std::string terminalSafe(std::string_view text);

// The progress line's text, at most width characters (a long path loses its start, cut between
// characters).
std::string progressLine(std::size_t done, std::size_t total, std::size_t failed, const std::string& current,
                         double elapsedSeconds, std::size_t width);

} // namespace app
