// The program's own name and version: for --version, the window's title and whatever else tells a
// user which program and which build they are looking at.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kProgramName = "vemo2swf";

// The version this build was made as, "0.1.0".
std::string_view programVersion();

// "vemo2swf 0.1.0".
std::string programNameAndVersion();

} // namespace platform
