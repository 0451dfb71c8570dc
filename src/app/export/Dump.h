// `vemo2swf --dump FILE`: loads a design or player file without questions and prints the production
// as JSON on standard output; a file that does not load is reported through the console
// (platform/Diagnostics.h).
#pragma once

#include <iosfwd>
#include <string>

namespace app {

// Answers the exit status: 0 when the file was dumped, 1 when it could not be loaded.
int runDump(const std::string& path);
int runDump(const std::string& path, std::ostream& out);

} // namespace app
