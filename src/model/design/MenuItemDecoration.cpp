/*
 * Streams and builds the concrete menu-item decorations. Each write stores the fields in the order
 * its read takes them back, so the two must change together. At generation, extent reports the
 * room a decoration claims in the before-text, text or after-text part, and createActor makes the
 * actor placed in the item's box. The fill also attaches color scripts to the item's group, so
 * that group must exist before createActor runs for the highlight to show.
 */
#include "model/design/MenuItemDecoration.h"

#include "model/ColorScript.h"
#include "model/EllipseActor.h"
#include "model/RectangleActor.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"
#include "model/design/MenuItem.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

void MiBulletDecoration::write(ufos::ObjOutputStream& out) const
{
    out.writeU8(side_);
    out.writeU32(color_);
}

void MiBulletDecoration::read(ufos::ObjInputStream& in)
{
    side_ = in.readU8();
    color_ = in.readU32();
}

void MiFillDecoration::write(ufos::ObjOutputStream& out) const
{
    out.writeU32(color_);
    out.writeU32(highlightColor_);
}

void MiFillDecoration::read(ufos::ObjInputStream& in)
{
    color_ = in.readU32();
    highlightColor_ = in.readU32();
}

void MiBorderDecoration::write(ufos::ObjOutputStream& out) const
{
    out.writeU32(color_);
    out.writeI32(width_);
}

void MiBorderDecoration::read(ufos::ObjInputStream& in)
{
    color_ = in.readU32();
    width_ = in.readI32();
}

} // namespace model

// ---- generation ---------------------------------------------------------------------------------

namespace model {

namespace {
// The highlight scripts run in the first tenth of a second of their event.
constexpr std::int32_t kColorStart = 0;
constexpr std::int32_t kColorEnd = 100;

// A color script on the group's event that turns the actor to the color.
void addColorScript(Actor& group, std::uint8_t event, Actor& target, platform::ColorRef color)
{
    auto script = std::make_unique<ColorScript>(color);
    script->setActor(&target);
    script->setStart(kColorStart);
    script->setEnd(kColorEnd);
    group.addScript(event, std::move(script));
}

// Adds the actor to the group, reset so that it shows its design values (and the group, which fits
// itself to its children, sees it where it is designed to be).
void addReset(ActorGroup& group, std::unique_ptr<Actor> actor)
{
    actor->resetForPlay();
    group.addActor(std::move(actor));
}
} // namespace

int MiBulletDecoration::extent(const MenuItem& item, int part) const
{
    const Menu* menu = item.menu();
    if (!menu)
        return 0;
    // Only the part on the bullet's own side claims room: a left bullet widens part 0, a right one
    // part 2, and every other combination gives 0.
    const bool mine = (side_ == kBulletLeft && part == 0) || (side_ == kBulletRight && part == 2);
    return mine ? menu->itemSize() + Menu::kMargin - 2 * item.inset() : 0;
}

std::unique_ptr<Actor> MiBulletDecoration::createActor(MenuItem& item, int x0, int, int x2, int y, int,
                                                       int height)
{
    const int inset = item.inset();
    // The bullet is a circle as tall as the item's box less the inset above and below: height 20
    // and inset 3 give a 14-pixel circle at y + 3.
    const int side = height - 2 * inset;
    const int top = y + inset;
    // A left bullet starts kMargin past the inset at part 0's start; a right one starts at part 2
    // after only the inset.
    const int left = side_ == kBulletLeft ? x0 + inset + Menu::kMargin : x2 + inset;
    auto bullet = std::make_unique<DesignGroup>("Bullet");
    addReset(*bullet, std::make_unique<EllipseActor>(left, top, side, side, color_));
    // The inner circle is shrunk by a sixth of the side on every edge: side 14 gives shrink 2 and
    // a 10-pixel circle centred in the outer one.
    const int shrink = side / 6;
    auto inner = std::make_unique<EllipseActor>(left + shrink, top + shrink, side - 2 * shrink,
                                                side - 2 * shrink, color_);
    inner->setIntensity(1);
    addReset(*bullet, std::move(inner));
    return bullet;
}

int MiFillDecoration::extent(const MenuItem&, int) const
{
    return 0;
}

std::unique_ptr<Actor> MiFillDecoration::createActor(MenuItem& item, int x0, int, int, int y, int width,
                                                     int height)
{
    auto fill = std::make_unique<RectangleActor>(x0, y, width, height, color_);
    // Without a group the fill gets no highlight scripts and keeps its base color throughout.
    if (Actor* group = item.group()) {
        addColorScript(*group, kEventHighlight, *fill, highlightColor_);
        addColorScript(*group, kEventRestore, *fill, color_);
    }
    return fill;
}

int MiBorderDecoration::extent(const MenuItem&, int) const
{
    return 0;
}

std::unique_ptr<Actor> MiBorderDecoration::createActor(MenuItem&, int x0, int, int, int y, int width,
                                                       int height)
{
    const int b = width_;
    // The border grows outward by its width on every side, leaving the item's box clear: width 2
    // turns a 100 by 20 box at (x0, y) into a 104 by 24 one at (x0 - 2, y - 2).
    auto border = std::make_unique<RectangleActor>(x0 - b, y - b, width + 2 * b, height + 2 * b, color_);
    border->setStyleByte(static_cast<std::uint8_t>(b));
    return border;
}

} // namespace model
