#include "model/design/MenuItem.h"

#include "model/InstantScript.h"
#include "model/design/Menu.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

MenuItem::MenuItem() = default;

MenuItem::MenuItem(const std::string& label) : label_(label) {}

MenuItem::~MenuItem() = default;

void MenuItem::write(ufos::ObjOutputStream& out) const
{
    out.writeString(label_);
    out.writeObject(menu_);
    out.writeI16(static_cast<std::int16_t>(lines_.size()));
    for (const std::string& line : lines_)
        out.writeString(line);
    out.writeObject(action_.get());
}

void MenuItem::read(ufos::ObjInputStream& in)
{
    label_ = in.readString();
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

void MenuItem::resolveAction()
{
    if (action_)
        action_->resolve();
}

void MenuItem::setAction(std::unique_ptr<InstantScript> action)
{
    action_ = std::move(action);
}

std::unique_ptr<InstantScript> MenuItem::takeAction()
{
    return std::move(action_);
}

} // namespace model
