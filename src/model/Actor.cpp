/*
 * Implements an actor's stored design fields, its play-time current values and the stepping of its
 * running scripts. read and write handle the design values in a fixed order, and resetForPlay
 * copies them into the current values that scripts then change through setAttribute and the
 * position and size setters. Position queries add jitter and, for absolute positions, the parent's
 * position, recursively. setPosition and setSize apply the three set modes and record an undoable
 * change only in record mode.
 */
#include "model/Actor.h"

#include "model/Attributes.h"
#include "model/Changes.h"
#include "model/Path.h"
#include "model/ProductionManager.h"
#include "model/SEvent.h"
#include "model/Script.h"
#include "model/ScriptGroup.h"
#include "platform/Assert.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include "undo/ChangeManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace model {

// The values are narrowed to 16 bits, the width the file stores them in.
Actor::Actor(int x, int y, int width, int height)
    : x_(static_cast<std::int16_t>(x)), y_(static_cast<std::int16_t>(y)),
      width_(static_cast<std::int16_t>(width)), height_(static_cast<std::int16_t>(height))
{
}

// The order here must match what read expects for the newest versions (80 and later): five 16-bit
// values, jitter and shadow as single bytes, then the 16-bit rotation.
void Actor::write(ufos::ObjOutputStream& out) const
{
    SEventHandler::write(out);
    out.writeI16(intensity_);
    out.writeI16(x_);
    out.writeI16(y_);
    out.writeI16(width_);
    out.writeI16(height_);
    out.writeU8(jitter_);
    out.writeU8(shadow_);
    out.writeI16(rotation_);
}

// These are the same defaults the header gives the current fields, so an actor that has just been
// read starts from the same play state as a new one.
void Actor::resetCurrentValues()
{
    currentIntensity_ = 10000;
    currentShadow_ = 0;
    currentJitter_ = 0;
    rotationOffset_ = 0;
    parent_ = nullptr;
    currentX_ = currentY_ = 0;
    currentWidth_ = currentHeight_ = 10.0f;
}

void Actor::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    SEventHandler::read(in);
    // This runs after the base read and before any early return, so even an old scene with no
    // actor fields has its current values reset.
    resetCurrentValues();
    const int v = in.version();
    if (v < 34 && isScene())
        return; // old scenes store no actor fields
    std::int16_t* values[] = {&intensity_, &x_, &y_, &width_, &height_};
    // Before version 50 each of these five values was stored as 32 bits and is narrowed here; a
    // version 40 file, for example, reads five 32-bit values.
    for (std::int16_t* value : values)
        *value = v >= 50 ? in.readI16() : static_cast<std::int16_t>(in.readI32());
    jitter_ = in.readU8();
    // Shadow was first stored in version 35 and rotation in version 80; older files get 0 for
    // both.
    shadow_ = v >= 35 ? in.readU8() : 0;
    rotation_ = v >= 80 ? in.readI16() : std::int16_t{0};
    if (v < 50) {
        // Scripts of old files belong to the scene-start event.
        for (int list = 0; list < 2; ++list) {
            const std::int16_t count = in.readI16();
            in.checkCount(count, 1);
            for (int i = 0; i < count; ++i) {
                Script* script = in.readObjectAs<Script>();
                std::unique_ptr<Script> owned = takeRead(in, script);
                // A script that takeRead gives no ownership of is skipped and is not attached to
                // this actor.
                if (!owned)
                    continue;
                owned->setActor(this);
                SEventHandler::addScript(kEventSceneStart, std::move(owned));
            }
        }
    }
}

// The design values become the current ones, and the rotation offset returns to zero; parent_ is
// left as it is.
void Actor::resetForPlay()
{
    SEventHandler::resetForPlay();
    currentX_ = x_;
    currentY_ = y_;
    currentWidth_ = width_;
    currentHeight_ = height_;
    currentIntensity_ = intensity_;
    currentJitter_ = jitter_;
    currentShadow_ = shadow_;
    rotationOffset_ = 0;
}

// Of the timed kinds, only path, intensity, jitter and rotation are accepted, so shadow can't be
// driven by a timed script even though setAttribute handles it.
bool Actor::acceptsScript(bool timed, int kind) const
{
    if (!timed)
        return SEventHandler::acceptsScript(timed, kind);
    return kind == aPath || kind == aIntensity || kind == aJitter || kind == aRotation;
}

// Without clear, this returns at the first event with a match; with clear, every event is visited
// so that each referring script is detached, and the result is true if any matched.
bool Actor::refersTo(const Actor* actor, bool skipSelf, bool clear)
{
    if (skipSelf && actor == this)
        return false;
    bool found = false;
    for (const auto& event : events())
        if (event->findScript(actor, clear)) {
            found = true;
            if (!clear)
                return true;
        }
    return found;
}

std::string Actor::describe() const
{
    // The current values are truncated toward zero by the casts, not rounded; snprintf cuts the
    // text at 99 characters.
    char text[100];
    std::snprintf(text, sizeof text, "x: %d y: %d w: %d h: %d", static_cast<int>(currentX_),
                  static_cast<int>(currentY_), static_cast<int>(currentWidth_),
                  static_cast<int>(currentHeight_));
    return text;
}

void Actor::runScripts(std::int32_t t)
{
    auto& list = currentScripts();
    // Timed scripts only change their actor's values, and instant ones do nothing before their start:
    // such scripts are stepped in place, and those that finish leave the list, without copying it.
    auto inPlace = [t](const Script* s) { return s->isTimed() || t < s->getStart(); };
    if (std::all_of(list.begin(), list.end(), inPlace)) {
        // This compaction keeps the surviving scripts in their order; step returning true means
        // the script stays in the list.
        size_t kept = 0;
        for (Script* script : list)
            if (script->step(t))
                list[kept++] = script;
        list.resize(kept);
        return;
    }
    // An instant script may reset this actor (and so empty the list) while it runs: work on a copy.
    const std::vector<Script*> running = list;
    std::unordered_set<const Script*> finished;
    for (Script* script : running)
        if (!script->step(t))
            finished.insert(script);
    // Removal matches scripts by identity against the live list, which the scripts may have
    // changed while they ran.
    if (finished.empty())
        return;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Script* s) { return finished.count(s) != 0; }),
        list.end());
}

Rect Actor::getBounds() const
{
    // Right and bottom are rounded from the sums, not from the rounded width: with x 1.4 and width
    // 2.4, the left edge is 1 and the right edge is roundHalfUp(3.8) = 4, a width of 3.
    return {roundHalfUp(currentX_), roundHalfUp(currentY_), roundHalfUp(currentX_ + currentWidth_),
            roundHalfUp(currentY_ + currentHeight_)};
}

bool Actor::contains(const Actor* actor, int* index) const
{
    if (!isSame(actor))
        return false;
    // A plain actor matches only itself, so its index is always 0.
    if (index)
        *index = 0;
    return true;
}

void Actor::setAttribute(std::uint8_t id, std::int16_t value)
{
    // Shadow and jitter are narrowed to 8 bits. An unknown id reports an internal error and
    // changes nothing.
    switch (id) {
    case aIntensity:
        currentIntensity_ = value;
        break;
    case aShadow:
        currentShadow_ = static_cast<std::uint8_t>(value);
        break;
    case aJitter:
        currentJitter_ = static_cast<std::uint8_t>(value);
        break;
    case aRotation:
        rotationOffset_ = value;
        break;
    default: {
        char text[64];
        std::snprintf(text, sizeof text, "set unknown attribute type: %d", id);
        platform::internalError(text, "model/Actor");
        break;
    }
    }
}

std::int16_t Actor::getAttribute(std::uint8_t id) const
{
    switch (id) {
    case aIntensity:
        return currentIntensity_;
    case aShadow:
        return currentShadow_;
    case aJitter:
        return currentJitter_;
    case aRotation:
        return rotationOffset_;
    // An unknown id reports an internal error and yields 5000.
    default: {
        char text[64];
        std::snprintf(text, sizeof text, "get unknown attribute type: %d", id);
        platform::internalError(text, "model/Actor");
        return 5000;
    }
    }
}

Point Actor::getCurrentPosition() const
{
    float x = 0, y = 0;
    getCurrentPositionF(x, y);
    return {roundHalfUp(x), roundHalfUp(y)};
}

void Actor::getCurrentPositionF(float& x, float& y) const
{
    x = currentX_;
    y = currentY_;
    const ProductionManager* manager = ProductionManager::currentManager();
    // Jitter applies only with a nonzero jitter, an existing production manager and its flag set.
    if (currentJitter_ == 0 || !manager || !manager->flag())
        return;
    // The amplitude is jitter percent of the current height, truncated: jitter 10 at height 50
    // gives a = 5, so each axis moves by a value from -5 to 4. Each call draws new random offsets.
    const int a = static_cast<int>(static_cast<float>(currentJitter_) * currentHeight_ * 0.01);
    // A zero amplitude would mean taking a remainder by zero.
    if (2 * a == 0)
        return;
    x += static_cast<float>(std::rand() % (2 * a) - a);
    y += static_cast<float>(std::rand() % (2 * a) - a);
}

// The offset comes from the current, jittered positions of every ancestor; the recursion ends at
// an actor with no parent.
void Actor::getAbsolutePositionF(float& x, float& y) const
{
    getCurrentPositionF(x, y);
    if (parent_) {
        float px = 0, py = 0;
        parent_->getAbsolutePositionF(px, py);
        x += px;
        y += py;
    }
}

void Actor::setCurrentPositionF(float x, float y)
{
    currentX_ = x;
    currentY_ = y;
}

Point Actor::getCurrentSize() const
{
    return {roundHalfUp(currentWidth_), roundHalfUp(currentHeight_)};
}

void Actor::getCurrentSizeF(float& width, float& height) const
{
    width = currentWidth_;
    height = currentHeight_;
}

void Actor::setCurrentSizeF(float width, float height)
{
    currentWidth_ = width;
    currentHeight_ = height;
}

Path* Actor::findPath(std::uint8_t eventType) const
{
    SEvent* event = findEvent(eventType);
    if (!event)
        return nullptr;
    // Groups are searched in order. A non-empty group whose last script is not a path is passed
    // over, and the search goes on to the next group.
    for (const auto& group : event->groups())
        if (!group->empty())
            if (auto* path = dynamic_cast<Path*>(group->scripts().back().get()))
                return path;
    return nullptr;
}

// Unlike getAbsolutePositionF, this uses the design positions, with no jitter, and stays in
// integers.
Point Actor::getAbsolutePosition() const
{
    Point p{x_, y_};
    if (parent_) {
        const Point q = parent_->getAbsolutePosition();
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

void Actor::setPosition(int x, int y, int mode, bool propagate)
{
    // The recorded change holds the difference from the old value, so undo subtracts it and redo
    // adds it again: moving x from 10 to 15 records +5.
    if (mode == kSetRecord)
        undo::ChangeManager::current().record(std::make_unique<PositionChange>(this, x - x_, y - y_));
    applySetMode(x_, y_, x, y, mode);
    changed();
}

void Actor::setSize(int width, int height, int mode)
{
    if (mode == kSetRecord)
        undo::ChangeManager::current().record(
            std::make_unique<SizeChange>(this, width - width_, height - height_));
    applySetMode(width_, height_, width, height, mode);
    changed();
}

void Actor::setShown(bool shown)
{
    // Hiding is refused when canHide is false; showing is always allowed.
    if (!shown && !canHide())
        return;
    shown_ = shown;
    changed();
}

// A plain actor owns no others, so only itself is added.
void Actor::collectActors(std::unordered_set<const Actor*>& into) const
{
    into.insert(this);
}

} // namespace model
