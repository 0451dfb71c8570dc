// Finding the files that image actors, image cyclers and sounds name. Names come from designs made on
// Windows: '\' separates folders, a drive letter names a disk that is not here, and the case of a name need
// not be the case on disk. Names are relative to the design file's folder; a file that is not there is looked
// for in the production's image folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace swf {

struct FileSearch {
    std::optional<std::string> found; // the first place where something by that name exists
    std::vector<std::string> tried;   // every place looked at, in order, in UTF-8
};

// The stored name (Windows-1252) is split into its folders and name. A relative name is looked
// for, in this order: relative to the current directory (which loading makes the design file's
// folder); relative to the folder of the current manager's design path; the same two inside the
// production's image folder. An absolute name is first looked for where it stands when it is a
// name of this system ("/..."); then, as for a name from another machine ("C:\...", "\..."), its
// last components are looked for in those four folders, the longest first. In every place each
// component is taken as it is written, then ignoring case (the first match in byte order). Places
// that come out the same are looked at once. A name of nothing but separators and dots is looked
// for nowhere.
FileSearch findImageFile(const std::string& name);

// A sound's file: the same places, with the production's audio folder (in the current directory and
// in the design file's folder) looked in before its image folder.
FileSearch findSoundFile(const std::string& name);

// Every place that a search looked at, for a warning: "a, b, c".
std::string placesTried(const FileSearch& search);

} // namespace swf
