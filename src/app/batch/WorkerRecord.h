// What a batch and its workers say to each other. The batch sends a worker one design at a time on
// the worker's standard input, as SOURCE, a NUL byte, DESTINATION and a NUL byte (paths may hold any
// other byte). The worker answers on a file descriptor of its own (kRecordFd) with one JSON object a
// line, one for each design, once the design is done:
//   {"written":true,"warnings":[...],"error":"","bytes":14658,"scenes":4,"frames":172,"seconds":0.01,
//    "outOfMemory":false,"temporary":"/out/.a.swf.123.0.tmp","target":"/out/a.swf"}
// A movie that was written waits, complete, in its temporary file beside its destination; the batch
// flushes it to disk and renames it into place (platform::commitReplacement), many together, while the
// worker goes on with the next design. Texts are valid UTF-8: bytes that are not (a Windows-1252 file
// name) are written as \xHH; the two paths are percent-encoded, so that every byte comes back. What the
// worker prints on standard error is for people and is not read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The worker's file descriptor for its records.
constexpr int kRecordFd = 3;

// The hidden mode that makes the program a batch's worker.
inline constexpr const char* kBatchWorkerMode = "--batch-worker";

struct WorkerRecord {
    bool written = false;              // the movie is in place
    std::vector<std::string> warnings; // as printed after "warning: "
    std::string error;                 // "cannot export 'SOURCE': REASON" when it failed, else ""
    std::uint64_t bytes = 0;           // the movie's size
    std::int64_t scenes = 0;
    std::int64_t frames = 0;  // of all scenes
    double seconds = 0;       // the export's wall time in the worker
    bool outOfMemory = false; // an allocation failed (the worker ends after this record)
    std::string temporary;    // the movie, complete, waiting to be put in place ("" when none)
    std::string target;       // the file it replaces (a link at the destination followed)
};

// One line, ending in a line feed.
std::string encodeRecord(const WorkerRecord& record);
// A line without its line feed; nothing when it is not a record.
std::optional<WorkerRecord> decodeRecord(std::string_view line);

// The bytes that ask a worker for one design.
std::string encodeRequest(std::string_view source, std::string_view destination);

} // namespace app
