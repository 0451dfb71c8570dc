// Finding the file an image actor names. Names are relative to the design file's folder; a file
// that is not there is looked for in the production's image folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace swf {

struct ImageFileSearch {
    std::optional<std::string> found; // the first place where something by that name exists
    std::vector<std::string> tried;   // every place looked at, in order
};

// Looks, in this order, for: the name as it stands (relative to the current directory, which loading
// makes the design file's folder); the name relative to the folder of the current manager's design
// path; the same two inside the production's image folder. Places that come out the same are
// looked at once.
ImageFileSearch findImageFile(const std::string& name);

} // namespace swf
