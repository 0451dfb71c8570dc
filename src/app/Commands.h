// The program's command line, as tables: every mode and every option, each defined once. A new mode
// or option is one more entry in src/app/Commands.cpp (and its name here); its part receives typed
// values (BatchOptions, ServeOptions, ...) made from the parsed command by the mode's own file:
//   -e, --dump            app/ExportMode.cpp   (one export; the dump)
//   --batch (--jobs)      app/BatchMode.cpp    (the batch and its workers; --merge-reports)
//   --serve, --play       app/WebModes.cpp     (the local server)
//   --render, --poster,   app/RenderMode.cpp   (a frame as a picture)
//   --thumbnail, --video,
//   --preview
//   (none)                app/WindowMode.cpp   (the window)
//   --help, --version     app/Commands.cpp
#pragma once

#include "app/CommandLine.h"

#include <span>
#include <string>
#include <string_view>

namespace app {

// The modes, by name.
namespace mode {
inline constexpr std::string_view kExport = "-e";
inline constexpr std::string_view kDump = "--dump";
inline constexpr std::string_view kBatch = "--batch";
inline constexpr std::string_view kMergeReports = "--merge-reports";
inline constexpr std::string_view kBatchWorker = "--batch-worker"; // started by a batch; not in the usage
inline constexpr std::string_view kServe = "--serve";
inline constexpr std::string_view kPlay = "--play";
inline constexpr std::string_view kRender = "--render";
inline constexpr std::string_view kPoster = "--poster";
inline constexpr std::string_view kThumbnail = "--thumbnail";
inline constexpr std::string_view kVideo = "--video";
inline constexpr std::string_view kPreview = "--preview";
inline constexpr std::string_view kHelp = "--help";
inline constexpr std::string_view kVersion = "--version";
} // namespace mode

// The options, by name (the key of their values in a Command).
namespace option {
inline constexpr std::string_view kQuiet = "--quiet";
inline constexpr std::string_view kHtml = "--html";
inline constexpr std::string_view kOutput = "--output";
inline constexpr std::string_view kJobs = "--jobs";
inline constexpr std::string_view kWorkers = "-j";
inline constexpr std::string_view kReport = "--report";
inline constexpr std::string_view kForce = "--force";
inline constexpr std::string_view kThumbnails = "--thumbnails";
inline constexpr std::string_view kTimeout = "--timeout";
inline constexpr std::string_view kMemoryLimit = "--memory-limit";
inline constexpr std::string_view kWorker = "--worker";
inline constexpr std::string_view kShard = "--shard";
inline constexpr std::string_view kPort = "--port";
inline constexpr std::string_view kFrame = "--frame";
inline constexpr std::string_view kAt = "--at";
inline constexpr std::string_view kSize = "--size";
inline constexpr std::string_view kScale = "--scale";
inline constexpr std::string_view kTrace = "--trace";
inline constexpr std::string_view kSeconds = "--seconds";
inline constexpr std::string_view kFrom = "--from";
inline constexpr std::string_view kTo = "--to";
inline constexpr std::string_view kProgress = "--progress";
inline constexpr std::string_view kTransparent = "--transparent";
inline constexpr std::string_view kClick = "--click";
} // namespace option

// The tables.
std::span<const OptionSpec> commandOptions();
std::span<const ModeSpec> commandModes();

// The usage text printed by --help.
std::string usage();

} // namespace app
