// What a worker (the program run as `vemo2swf -e SOURCE DEST`) said on standard error, read back
// from its lines:
//   vemo2swf: wrote 'PATH': B bytes, S scenes, F frames, W warnings   (singular forms too)
//   vemo2swf: warning: TEXT
//   vemo2swf: note: TEXT
//   vemo2swf: cannot export 'SOURCE': REASON
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct WrittenMovie {
    std::uint64_t bytes = 0;
    int scenes = 0;
    int frames = 0;
    int warnings = 0;
};

struct WorkerOutput {
    std::optional<WrittenMovie> written; // the success line, when there was one
    std::vector<std::string> warnings;   // the text after `vemo2swf: warning: `
    std::string error;                   // the "cannot export ..." line without `vemo2swf: `
    std::vector<std::string> otherLines; // everything else, as printed (sanitizer reports, ...)
};

// Reads the success line alone; nullopt when line is not one.
std::optional<WrittenMovie> parseWrittenLine(std::string_view line);

WorkerOutput parseWorkerOutput(std::string_view text);

} // namespace app
