// The parts of the program loaded when a mode needs them, so that starting the program loads only
// what its mode uses: the program itself holds the command line (reading it, --help, --version) and
// needs nothing but the C and C++ libraries; the modes run in modules:
//   lib/vemo2swf/export.so   -e, --dump, --batch and its workers, --merge-reports, --serve, --play,
//                            --render, --poster, --thumbnail
//                            (fonts, picture readers, sound readers and LAME, zlib)
//   lib/vemo2swf/window.so   the window (FLTK and X11), with everything export.so does
// A mode that needs a shared library no other mode loads (video, say) gets a module of its own. A
// module is found beside the program: <prefix>/lib/vemo2swf/ for an installed one, lib/vemo2swf/
// beside it in the build tree.
#pragma once

#include "app/CommandLine.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::string_view kExportModule = "export";
inline constexpr std::string_view kWindowModule = "window";

// A module's one entry point: runs a command that another copy of the command-line tables read
// (the mode is looked up by name in the module's own tables and checked again there).
inline constexpr const char* kModuleEntryName = "vemo2swf_run_command";
using ModuleEntry = int (*)(const Command* command);

// Where the module `name` is looked for, in order, for the program at `executable`.
std::vector<std::filesystem::path> modulePlaces(const std::filesystem::path& executable,
                                                std::string_view name);

// Loads the module and runs command in it, answering its exit status. A module that cannot be found
// or loaded is a failure (exit 1) with a message that names it.
int runInModule(std::string_view name, const Command& command);

} // namespace app
