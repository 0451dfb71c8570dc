// Where a movie may be written. A destination never costs the user a file: it is refused, before
// anything is loaded or written, when the movie would replace something that is not a movie.
#pragma once

#include <string>

namespace app {

// Throws platform::FileWriteError ("cannot write 'DEST': it is ...") when `destination` (a full path)
// - exists and is not a regular file (a folder, a FIFO, a socket, a device);
// - is the design file `design` itself, by any path or link;
// - is named as a design file (.vmd, .vmx, in any case), whether it exists or not;
// - exists and is a design or player file, or a picture, by its name or its first bytes;
// - cannot be written (its folder is missing or read-only): found by creating the temporary file
//   the movie will be written to, which is removed at once.
void checkDestination(const std::string& destination, const std::string& design);

// The same for a design that was opened through another file (a player file's design file): the
// movie must not replace it either.
void checkNotTheDesign(const std::string& destination, const std::string& design);

} // namespace app
