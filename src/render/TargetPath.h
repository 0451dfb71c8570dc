// Target paths, as actions name timelines and variables: "/" the movie, "/a/b" from the movie,
// "a/b" and ".." from the current timeline, "_level0" and (version 5 on) dotted paths; a
// variable is "path:name" (or "path.name" from version 5 on).
#pragma once

#include "render/DisplayList.h"

#include <cstdint>
#include <string>
#include <utility>

namespace render {

// The timeline the path leads to from `base`; nullptr when there is none. "" is `base` itself.
const Clip* resolveTarget(const Clip& root, const Clip& base, const std::string& path, std::uint8_t version);

// The timeline and the name of a variable path; a nullptr timeline when the path leads nowhere.
std::pair<const Clip*, std::string> splitVariablePath(const Clip& root, const Clip& base,
                                                      const std::string& path, std::uint8_t version);

// The variable's value; nullptr when it has none.
const Value* findVariable(const Clip& root, const Clip& base, const std::string& path, std::uint8_t version);

// Names are kept in lower case: variables and instance names ignore letter case, as players of
// these movies do.
std::string lowerCase(std::string text);

} // namespace render
