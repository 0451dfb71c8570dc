/*
 * Holds one menu entry: its label, the description lines, an optional owned action and a
 * non-owning link to its menu. Width queries take, for each of the three parts, the widest extent
 * over the menu's decorations. build makes a named DesignGroup and attaches highlight, restore and
 * press scripts to it. Each decoration then adds an actor to the group, and the group is handed to
 * the menu as a child. group_ stays a non-owning pointer to that latest group.
 */
#include "model/design/MenuItem.h"

#include "model/Attributes.h"
#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/TimedScript.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"

#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include <algorithm>

namespace model {

MenuItem::MenuItem() = default;

MenuItem::MenuItem(const std::string& label) : label_(label) {}

MenuItem::~MenuItem() = default;

void MenuItem::write(ufos::ObjOutputStream& out) const
{
    out.writeString(label_);
    // The menu is stored as a reference. Menu::readItems sets it again once the menu owns the
    // item.
    out.writeObject(menu_);
    out.writeI16(static_cast<std::int16_t>(lines_.size()));
    for (const std::string& line : lines_)
        out.writeString(line);
    out.writeObject(action_.get());
}

void MenuItem::read(ufos::ObjInputStream& in)
{
    label_ = in.readString();
    // The group is generated, not stored, so a read item has none until build runs.
    group_ = nullptr;
    // The enclosing menu sets itself again once the item is its own.
    menu_ = in.readObjectAs<Menu>();
    const std::int16_t count = in.readI16();
    in.checkCount(count, 1);
    lines_.clear();
    lines_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        lines_.push_back(in.readString());
    action_ = takeRead(in, in.readObjectAs<InstantScript>());
}

namespace {
// The highlight fades the description in from 50 ms to half a second; the restore fades it out
// before the next highlight can start.
constexpr std::int32_t kShowStart = 50;
constexpr std::int32_t kShowEnd = 500;
constexpr std::int32_t kHideStart = 10;
constexpr std::int32_t kHideEnd = 49;

// The same operation with the same operands and start, acting on nothing yet.
std::unique_ptr<InstantScript> copyOf(const InstantScript& action)
{
    // The copy takes the operation, start, number, scene, text and flag. The URL frame is copied
    // only for oGotoUrlFrame. The copy gets a new text actor holding the same lines. The target
    // actor is not copied; addPressScript sets it.
    auto copy = std::make_unique<InstantScript>(action.operation());
    copy->setStart(action.getStart());
    copy->setNumber(action.number());
    copy->setScene(action.scene());
    copy->setTextOperand(action.text());
    copy->setFlag(action.getFlag());
    if (action.operation() == oGotoUrlFrame)
        copy->setUrlFrame(action.frame());
    if (const MultiLineTextActor* lines = action.textActor()) {
        auto text = std::make_unique<MultiLineTextActor>();
        text->setLines(lines->lines());
        copy->setTextActor(std::move(text));
    }
    return copy;
}

std::unique_ptr<TimedScript> intensityScript(Actor& target, std::int16_t to, std::int32_t start,
                                             std::int32_t end)
{
    auto script = std::make_unique<TimedScript>(aIntensity);
    script->setActor(&target);
    script->setTo(to);
    script->setStart(start);
    script->setEnd(end);
    return script;
}
} // namespace

int MenuItem::extent(int part) const
{
    int widest = 0;
    // Without a menu there are no decorations, so every part's extent is 0.
    if (menu_)
        for (const MenuItemDecoration* d : menu_->decorations())
            widest = std::max(widest, d->extent(*this, part));
    return widest;
}

int MenuItem::width() const
{
    // This is the sum of this item's own widest extent for each part, without the menu-wide
    // maximum that partExtent takes.
    return extent(0) + extent(1) + extent(2);
}

int MenuItem::inset() const
{
    return menu_ ? menu_->inset() : 0;
}

void MenuItem::build(MultiLineTextActor* descriptionActor, int x0, int x1, int x2, int y, int width,
                     int height)
{
    // Without a menu, nothing is built and group_ keeps its old value.
    if (!menu_)
        return; // the group would have nowhere to go
    auto group = std::make_unique<DesignGroup>(label_);
    // group_ is set before the script adders run, because each of them returns early while it is
    // null.
    group_ = group.get();
    addHoverOnScripts(descriptionActor);
    addHoverOffScripts(descriptionActor);
    addPressScript();
    for (MenuItemDecoration* d : menu_->decorations())
        if (std::unique_ptr<Actor> actor = d->createActor(*this, x0, x1, x2, y, width, height)) {
            // Reset first as well: the group fits itself to where its children are now.
            actor->resetForPlay();
            Actor* raw = actor.get();
            group_->addActor(std::move(actor));
            // The actor is reset once before and once after joining the group.
            raw->resetForPlay();
        }
    // Ownership moves to the menu; group_ still points at the group, which is reset once it is in
    // place.
    menu_->addActor(std::move(group));
    group_->resetForPlay();
}

void MenuItem::addHoverOnScripts(MultiLineTextActor* descriptionActor)
{
    // Without a description text, no highlight scripts are added.
    if (!descriptionActor || !group_)
        return;
    auto text = std::make_unique<InstantScript>(oSetTextMulti);
    text->textActor()->setLines(lines_);
    text->setActor(descriptionActor);
    text->setStart(kShowStart);
    group_->addScript(kEventHighlight, std::move(text));
    // The description fades to full intensity, 10000, from 50 to 500 ms after the highlight.
    group_->addScript(kEventHighlight, intensityScript(*descriptionActor, 10000, kShowStart, kShowEnd));
}

void MenuItem::addHoverOffScripts(MultiLineTextActor* descriptionActor)
{
    if (!descriptionActor || !group_)
        return;
    // On restore, the description fades to 0 between 10 and 49 ms.
    group_->addScript(kEventRestore, intensityScript(*descriptionActor, 0, kHideStart, kHideEnd));
}

void MenuItem::addPressScript()
{
    if (!action_ || !group_)
        return;
    std::unique_ptr<InstantScript> press = copyOf(*action_);
    // The press copy acts on the generated group; the stored action itself is never attached.
    press->setActor(group_);
    group_->addScript(kEventPress, std::move(press));
}

void MenuItem::resolveAction()
{
    if (action_)
        action_->resolve();
}

void MenuItem::setAction(std::unique_ptr<InstantScript> action)
{
    // Any previous action is destroyed.
    action_ = std::move(action);
}

std::unique_ptr<InstantScript> MenuItem::takeAction()
{
    // This leaves the item with no action, so addPressScript adds nothing until a new one is set.
    return std::move(action_);
}

} // namespace model
