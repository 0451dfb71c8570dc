/*
 * Decodes display list tags: the two place forms into a Placement and the remove forms into the
 * depth to clear. It also gives clips lookup of a child by name and their target path. Both
 * readers check BitReader's overrun once, at the end, and return nullopt when the body ran short.
 */
#include "render/DisplayList.h"

#include "render/BitReader.h"
#include "render/TagCodes.h"
#include "render/TargetPath.h"

#include <algorithm>
#include <cctype>

namespace render {

namespace {

constexpr std::uint8_t kHasClipDepth = 0x40;
constexpr std::uint8_t kHasName = 0x20;
constexpr std::uint8_t kHasRatio = 0x10;
constexpr std::uint8_t kHasColor = 0x08;
constexpr std::uint8_t kHasMatrix = 0x04;
constexpr std::uint8_t kHasCharacter = 0x02;
constexpr std::uint8_t kMove = 0x01;

} // namespace

// The PlaceObject form has a fixed layout, with a color transform only when bytes remain. The
// flagged form reads only the fields whose bit is set, in order of increasing bit, and leaves the
// rest at their defaults.
std::optional<Placement> readPlacement(const Tag& t)
{
    BitReader in(t.body);
    Placement p;
    if (t.code == tag::PlaceObject) {
        p.characterId = in.u16();
        p.depth = in.u16();
        p.matrix = readMatrix(in);
        if (!in.atEnd())
            p.color = readColorTransform(in);
        if (in.overrun())
            return std::nullopt;
        return p;
    }
    const std::uint8_t flags = in.u8();
    p.depth = in.u16();
    p.move = flags & kMove;
    if (flags & kHasCharacter)
        p.characterId = in.u16();
    if (flags & kHasMatrix)
        p.matrix = readMatrix(in);
    if (flags & kHasColor)
        p.color = readColorTransformWithAlpha(in);
    if (flags & kHasRatio)
        p.ratio = in.u16();
    if (flags & kHasName)
        p.name = in.string();
    if (flags & kHasClipDepth)
        p.clipDepth = in.u16();
    if (in.overrun())
        return std::nullopt;
    return p;
}

std::optional<std::uint16_t> readRemovedDepth(const Tag& t)
{
    BitReader in(t.body);
    // RemoveObject has a character id before the depth; the other remove form has only the depth.
    if (t.code == tag::RemoveObject)
        in.u16(); // the character id
    const std::uint16_t depth = in.u16();
    if (in.overrun())
        return std::nullopt;
    return depth;
}

// Unhooks the clip only when it still points back at this object, so anything still holding the
// clip sees no self or parent, and its targetPath becomes "/".
DisplayObject::~DisplayObject()
{
    if (clip && clip->self == this) {
        clip->self = nullptr;
        clip->parent = nullptr;
    }
}

Clip* Clip::childNamed(const std::string& name) const
{
    // The match ignores case and skips objects without a clip; children are visited in their
    // container's order, and the first match wins.
    const std::string wanted = lowerCase(name);
    for (const auto& [depth, object] : children)
        if (object.clip && lowerCase(object.name) == wanted)
            return object.clip.get();
    return nullptr;
}

std::string Clip::targetPath() const
{
    // Example: a clip named "b" inside "a" inside the root gives "/a/b", and the root gives "/". A
    // clip with no self adds an empty name.
    if (!parent)
        return "/";
    const std::string above = parent->targetPath();
    return (above == "/" ? "" : above) + "/" + (self ? self->name : std::string());
}

} // namespace render
