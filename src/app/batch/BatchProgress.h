// The batch's progress line on a terminal: one line on standard error, rewritten in place (designs
// done of the total, failures so far, the design being exported, the time taken so far). Nothing is
// drawn when standard error is not a terminal.
#pragma once

#include <cstdio>
#include <string>

namespace app {

class BatchProgress {
public:
    BatchProgress(std::FILE* out, bool enabled);

    // Draws the line; a message printed through the console (platform/Diagnostics.h) erases it, and
    // the next call draws it again.
    void show(int done, int total, int failed, const std::string& current, double elapsedSeconds);
    // Removes the progress line.
    void clear();

private:
    std::FILE* out_;
    bool enabled_;
    bool drawn_ = false;
};

// The progress line's text, at most width characters (a long path loses its start, cut between
// characters; what a terminal would not show as itself is escaped).
std::string progressLine(int done, int total, int failed, const std::string& current, double elapsedSeconds,
                         size_t width);

} // namespace app
