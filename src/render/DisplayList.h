// What is on stage: each timeline's display list of objects by depth, and the placement tags that
// change it.
#pragma once

#include "render/Button.h"
#include "render/MovieFile.h"
#include "render/Records.h"
#include "render/Timeline.h"
#include "render/Value.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace render {

// What a PlaceObject or PlaceObject2 tag says; what it leaves out stays as it is.
struct Placement {
    std::uint16_t depth = 0;
    bool move = false; // changes the object at the depth (PlaceObject2's move flag)
    std::optional<std::uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> color;
    std::optional<std::uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<std::uint16_t> clipDepth;
};

// PlaceObject (4) or PlaceObject2 (26); nullopt when the tag is cut short.
std::optional<Placement> readPlacement(const Tag& tag);
// The depth RemoveObject (5) or RemoveObject2 (28) removes; nullopt when cut short.
std::optional<std::uint16_t> readRemovedDepth(const Tag& tag);

class Clip;

struct DisplayObject {
    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = default;
    DisplayObject& operator=(const DisplayObject&) = default;
    // Leaves its clip (which queued actions may still hold) off the stage: no parent, no entry.
    ~DisplayObject();

    std::uint16_t characterId = 0;
    Matrix matrix;
    ColorTransform color;
    std::uint16_t ratio = 0;
    std::string name;
    std::uint16_t clipDepth = 0;
    bool visible = true;
    // The frame whose tag made this object; a goto keeps the object when the frame it arrives at
    // would have made the same one.
    std::size_t placedFrame = 0;
    bool fromTimeline = true;   // false for copies made by actions, which gotos leave alone
    std::shared_ptr<Clip> clip; // the instance of a sprite or button
};

// An instance of a timeline (the movie's, a sprite's) or of a button (its children are the
// characters of the state it shows).
class Clip : public std::enable_shared_from_this<Clip> {
public:
    const Timeline* timeline = nullptr; // nullptr for a button
    const Button* button = nullptr;     // the button this clip shows, or nullptr
    std::uint8_t buttonState = 0;       // the ButtonState whose characters a button shows
    Clip* parent = nullptr;
    DisplayObject* self = nullptr;    // its entry in the parent's list (the movie's own for the root)
    int nesting = 0;                  // timelines above this one
    std::optional<std::size_t> frame; // the frame shown (from 0); none before its first frame ran
    bool playing = true;
    std::map<std::uint16_t, DisplayObject> children; // by depth, drawn from the lowest
    std::map<std::string, Value> variables;          // by lower-case name

    std::size_t frameCount() const { return timeline ? timeline->frameCount() : 1; }
    // The child clip of that instance name (letter case aside), or nullptr.
    Clip* childNamed(const std::string& name) const;
    // "/", "/a/b" or "_level0.a.b" as players print a clip's place.
    std::string targetPath() const;
};

} // namespace render
