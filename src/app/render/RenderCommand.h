// vemo2swf --render: one frame of a design (exported in memory first) or of an .swf movie, drawn
// by the renderer and written as a PNG picture.
#pragma once

#include <string>
#include <vector>

namespace app {

// Runs the command with the tokens after --render; answers the exit status (0 written, 1 failed,
// 2 a wrong command line).
int runRenderCommand(const std::vector<std::string>& tokens);

// The usage lines of --render.
extern const char* const kRenderUsage;

} // namespace app
