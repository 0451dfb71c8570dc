/*
 * Path scripts hold a target position and size for their actor as 16-bit values, read and written
 * in the fixed order x, y, width, height and then the vertical profile byte. begin snapshots the
 * actor's current position and size as start values. LinearPath::apply blends start and target,
 * using the inherited profile_ for x and width and verticalProfile_ for y and height. The target
 * setters record an undo change when asked, apply the new values and then report the change.
 */
#include "model/Path.h"

#include "model/Actor.h"
#include "model/Attributes.h"
#include "model/Changes.h"
#include "model/Profiles.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include "undo/ChangeManager.h"

#include <cstdio>

namespace model {

Path::Path(int x, int y, int width, int height)
    : TimedScript(1), targetX_(static_cast<std::int16_t>(x)), targetY_(static_cast<std::int16_t>(y)),
      targetWidth_(static_cast<std::int16_t>(width)), targetHeight_(static_cast<std::int16_t>(height))
{
}

std::string Path::describe() const
{
    char text[120];
    // The 16-bit fields are promoted to int for %d; snprintf cuts the text at 119 characters.
    std::snprintf(text, sizeof text, "Path: Move to waypoint (%d, %d) resize to (%d, %d)", targetX_, targetY_,
                  targetWidth_, targetHeight_);
    return text;
}

void Path::readOperands(ufos::ObjInputStream& in)
{
    // The attribute is set to aPath whatever the stream holds.
    attribute_ = aPath;
    std::int16_t* targets[] = {&targetX_, &targetY_, &targetWidth_, &targetHeight_};
    for (std::int16_t* target : targets)
        *target = in.version() >= 50 ? in.readI16() : static_cast<std::int16_t>(in.readI32());
    // Only version 50 and later store a vertical profile, so older files get 0.
    verticalProfile_ = in.version() >= 50 ? in.readU8() : 0;
}

void Path::writeOperands(ufos::ObjOutputStream& out) const
{
    // This is the layout that the version 50 and later branch of readOperands expects.
    out.writeI16(targetX_);
    out.writeI16(targetY_);
    out.writeI16(targetWidth_);
    out.writeI16(targetHeight_);
    out.writeU8(verticalProfile_);
}

void Path::begin()
{
    // apply blends from these start values, so begin must run first; until then they are the zero
    // defaults.
    const Point position = actor()->getCurrentPosition();
    const Point size = actor()->getCurrentSize();
    startX_ = static_cast<std::int16_t>(position.x);
    startY_ = static_cast<std::int16_t>(position.y);
    startWidth_ = static_cast<std::int16_t>(size.x);
    startHeight_ = static_cast<std::int16_t>(size.y);
}

void Path::setTargetPosition(int x, int y, int mode)
{
    // The change holds the difference from the current target, taken before applySetMode moves it:
    // a target of (10, 20) set to (15, 18) records (5, -2).
    if (mode == kSetRecord)
        undo::ChangeManager::current().record(
            std::make_unique<PositionChange>(this, x - targetX_, y - targetY_));
    applySetMode(targetX_, targetY_, x, y, mode);
    changed();
}

void Path::setTargetSize(int width, int height, int mode)
{
    if (mode == kSetRecord)
        undo::ChangeManager::current().record(
            std::make_unique<SizeChange>(this, width - targetWidth_, height - targetHeight_));
    applySetMode(targetWidth_, targetHeight_, width, height, mode);
    changed();
}

void Path::getProfiles(std::uint8_t& horizontal, std::uint8_t& vertical) const
{
    // The horizontal profile is the inherited profile_ field, which the base script shares.
    horizontal = profile_;
    vertical = verticalProfile_;
}

void Path::setProfiles(std::uint8_t horizontal, std::uint8_t vertical)
{
    profile_ = horizontal;
    verticalProfile_ = vertical;
}

void LinearPath::apply(std::int32_t t)
{
    // x and width share the horizontal profile, y and height the vertical one.
    const std::int32_t across = progressWith(profile_, t);
    // The same t gives separate progress values for each axis, so a path can follow one profile
    // sideways and another up and down.
    const std::int32_t down = progressWith(verticalProfile_, t);
    const float x = valueAtProgress(startX_, targetX_, across);
    const float width = valueAtProgress(startWidth_, targetWidth_, across);
    const float y = valueAtProgress(startY_, targetY_, down);
    const float height = valueAtProgress(startHeight_, targetHeight_, down);
    // The float values go to the actor unrounded.
    actor()->setCurrentPositionF(x, y);
    actor()->setCurrentSizeF(width, height);
}

} // namespace model
