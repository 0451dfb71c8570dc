/*
 * Walks target paths one step at a time from the root or from base, split at slashes (and, from
 * version 5, at dots). Parent, self and root names are matched case-insensitively.
 * splitVariablePath cuts a variable path at its last ':' (or '.') and resolves the part before it.
 * findVariable looks up the lower-cased name in that clip's variables.
 */
#include "render/TargetPath.h"

#include <algorithm>
#include <cctype>

namespace render {

namespace {

constexpr std::uint8_t kFirstVersionWithDots = 5;

} // namespace

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const Clip* resolveTarget(const Clip& root, const Clip& base, const std::string& path, std::uint8_t version)
{
    const Clip* at = &base;
    std::size_t pos = 0;
    // A leading '/' starts at the root, so "/" alone resolves to the root.
    if (!path.empty() && path[0] == '/') {
        at = &root;
        pos = 1;
    }
    const char* separators = version >= kFirstVersionWithDots ? "/." : "/";
    bool first = true;
    while (pos < path.size()) {
        std::size_t end = path.find_first_of(separators, pos);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(pos, end - pos);
        // In a dotted path ".." is a step up, not two separators.
        if (part.empty() && path.compare(end, 2, "..") == 0) {
            part = "..";
            ++end;
        }
        pos = end + 1;
        const std::string name = lowerCase(part);
        // Empty parts, from doubled or trailing separators, leave the position where it is.
        if (name.empty() || name == "." || name == "this") {
        } else if (name == ".." || name == "_parent") {
            at = at->parent;
        } else if (first && (name == "_level0" || name == "_root")) {
            at = &root;
        } else {
            at = at->childNamed(part);
        }
        // Stepping above the root, or to a child that does not exist, ends the walk with nullptr.
        if (!at)
            return nullptr;
        first = false;
    }
    return at;
}

std::pair<const Clip*, std::string> splitVariablePath(const Clip& root, const Clip& base,
                                                      const std::string& path, std::uint8_t version)
{
    // The last ':' splits the path, for example "/a/b:c" gives the path "/a/b" and the name "c". A
    // '.' is tried only when there is no ':', so "a.b.c" gives "a.b" and "c". Without either, the
    // whole path is a name in base.
    std::size_t split = path.rfind(':');
    if (split == std::string::npos && version >= kFirstVersionWithDots)
        split = path.rfind('.');
    if (split == std::string::npos)
        return {&base, path};
    return {resolveTarget(root, base, path.substr(0, split), version), path.substr(split + 1)};
}

const Value* findVariable(const Clip& root, const Clip& base, const std::string& path, std::uint8_t version)
{
    const auto [clip, name] = splitVariablePath(root, base, path, version);
    if (!clip)
        return nullptr;
    // Variables are keyed in lower case, so the name is lower-cased before the lookup.
    const auto it = clip->variables.find(lowerCase(name));
    return it == clip->variables.end() ? nullptr : &it->second;
}

} // namespace render
