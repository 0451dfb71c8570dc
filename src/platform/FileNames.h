// File names as the user and the design files give them: extensions compare ignoring ASCII case, as
// on Windows, where the design files were made.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The extension of the last component of path, its dot included, as written ("" when there is none;
// a leading dot, as in ".profile", starts no extension).
std::string_view extensionOf(std::string_view path);

// Whether path ends in extension (".vmd"), ignoring ASCII case.
bool hasExtension(std::string_view path, std::string_view extension);

// A design file (".vmd") or an older player file (".vmx"), in any case.
bool isDesignFileName(std::string_view path);

// path with its extension replaced by extension (".vmx"), written in capitals when the old one
// was ("SHOW.VMD" gives "SHOW.VMX"); added when path has none.
std::string withExtension(std::string_view path, std::string_view extension);

// Why path cannot be read as a file: the system's reason ("No such file or directory", "Permission
// denied", "Is a directory"), or for another file that is not a regular one (a FIFO, a socket, a
// device, which could block or never end) what it is; "" when it opens for reading. Nothing is read,
// and opening a FIFO does not wait for a writer.
std::string whyUnreadable(const std::string& path);

// What a file that is not a regular one is, for a message: "it is a folder, not a regular file",
// "it is a FIFO, not a regular file", ... (`mode` as stat gives it).
std::string notRegularFile(unsigned mode);

} // namespace platform
