/*
 * Holds a menu's layout options, its owned items and its four optional decorations, and turns them
 * into generated child groups. read clears all owned state, then fills it from either the current
 * layout or the old one. The old layout takes the description text out of the children, and
 * postLoad later hands it to the parent. rebuild destroys every child, sizes and places the
 * description text from the stage size, then asks each item to build its group at widths found by
 * partExtent. decorations_ is a non-owning list of the set decorations, refreshed by
 * collectDecorations after every decoration change and before extents are measured.
 */
#include "model/design/Menu.h"

#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/Scene.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <algorithm>

namespace model {

namespace {
// The version from which a menu stores its decorations and description text itself.
constexpr int kDecoratedMenuVersion = 69;
} // namespace

Menu::Menu() = default;

Menu::~Menu() = default;

void Menu::write(ufos::ObjOutputStream& out) const
{
    DesignActor::write(out);
    if (out.isPlayer())
        return;
    // The color is stored as platform::resolveColor gives it, so reading it back yields that
    // resolved value, which may differ from color_ as held.
    out.writeU32(platform::resolveColor(color_));
    out.writeI32(style_);
    out.writeI32(itemSize_);
    out.writeBool(showDescription_);
    // The description text is written as a reference the menu does not own. The field order here
    // must match the order read uses.
    out.writeObject(descriptionActor_);
    // The item count is narrowed to 16 bits to match readI16 in readItems.
    out.writeI16(static_cast<std::int16_t>(items_.size()));
    for (const auto& item : items_)
        out.writeObject(item.get());
    out.writeObject(textProperties_.get());
    out.writeObject(fill_.get());
    out.writeObject(border_.get());
    out.writeObject(bullet_.get());
}

void Menu::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    DesignActor::read(in);
    // Every owned or named object is cleared first, so a player file, which stores none of these
    // fields, leaves nothing from earlier contents.
    descriptionActor_ = nullptr;
    detachedDescription_.reset();
    reattachDescription_ = false;
    items_.clear();
    textProperties_.reset();
    bullet_.reset();
    fill_.reset();
    border_.reset();
    // A player file holds only the generated actors.
    if (!in.isPlayer()) {
        // Files before version 69 have no stored decorations except the text properties;
        // readOldLayout rebuilds the rest.
        if (in.version() < kDecoratedMenuVersion) {
            readOldLayout(in);
        } else {
            color_ = in.readU32();
            style_ = in.readI32();
            itemSize_ = in.readI32();
            showDescription_ = in.readBool();
            // readObjectAs without take: the description text is only named here, and its owner is
            // elsewhere.
            descriptionActor_ = in.readObjectAs<MultiLineTextActor>();
            readItems(in);
            // take hands ownership of each decoration to the menu.
            textProperties_ = in.take(in.readObjectAs<TextProperties>());
            fill_ = in.take(in.readObjectAs<MiFillDecoration>());
            border_ = in.take(in.readObjectAs<MiBorderDecoration>());
            bullet_ = in.take(in.readObjectAs<MiBulletDecoration>());
        }
    }
    // This also runs for a player file, where every decoration is null, which leaves the list
    // empty.
    collectDecorations();
}

void Menu::readItems(ufos::ObjInputStream& in)
{
    const std::int16_t count = in.readI16();
    in.checkCount(count, 1);
    for (int i = 0; i < count; ++i) {
        // A null item, or one that another menu owns already, is skipped.
        if (std::unique_ptr<MenuItem> item = in.take(in.readObjectAs<MenuItem>())) {
            item->setMenu(this);
            items_.push_back(std::move(item));
        }
    }
}

void Menu::readOldLayout(ufos::ObjInputStream& in)
{
    color_ = in.readU32();
    // The bullet color and side are read from every old file, because they are in the stream, but
    // are used only for column menus.
    const platform::ColorRef bulletColor = in.readU32();
    style_ = in.readI32();
    const std::uint8_t bulletSide = in.readU8();
    itemSize_ = in.readI32();
    // Old files show a description only for column menus.
    showDescription_ = style_ == kMenuColumn;
    readItems(in);
    textProperties_ = in.take(in.readObjectAs<TextProperties>());
    if (style_ != kMenuColumn)
        return;
    // Old column menus drew a bullet from two fields of their own and kept the description text
    // among their children; it belongs beside the menu, in the parent.
    bullet_ = std::make_unique<MiBulletDecoration>(bulletSide, bulletColor);
    // Only the first multi-line text child is taken. The loop breaks right after takeChild, so it
    // never advances over the changed children list.
    for (const auto& child : children()) {
        auto* text = dynamic_cast<MultiLineTextActor*>(child.get());
        if (!text)
            continue;
        std::unique_ptr<Actor> taken = takeChild(text);
        if (taken) {
            // The text is no longer a child of the menu; postLoad gives it its new parent.
            taken->setParent(nullptr);
            detachedDescription_.reset(static_cast<MultiLineTextActor*>(taken.release()));
            // Until postLoad moves it, descriptionActor_ points into the menu's own
            // detachedDescription_.
            descriptionActor_ = detachedDescription_.get();
            reattachDescription_ = true;
        }
        break;
    }
}

void Menu::postLoad()
{
    DesignActor::postLoad();
    for (const auto& item : items_) {
        // An action belongs to no event; the menu stands in as its owner, so that a scene link
        // finds the production through the menu's parents.
        if (InstantScript* action = item->action(); action && !action->owner())
            action->setOwner(this);
        // The owner is set before resolving, so the resolution can reach the production through
        // the menu's parents.
        item->resolveAction();
    }
    // Only an old column menu whose description was detached by readOldLayout goes on.
    if (!descriptionActor_ || !reattachDescription_ || !detachedDescription_)
        return;
    auto* parent = dynamic_cast<ActorGroup*>(getParent());
    // Without an ActorGroup parent, or if the parent already holds the text, the menu keeps owning
    // it, and collectActors still reports it.
    if (!parent || parent->contains(descriptionActor_))
        return;
    // The raw pointer is kept first because detachedDescription_ is empty after the move.
    MultiLineTextActor* text = detachedDescription_.get();
    parent->addActor(std::move(detachedDescription_));
    text->resetForPlay();
    text->postLoad();
}

bool Menu::refersTo(const Actor* actor, bool skipSelf, bool clear)
{
    // Only the name is cleared; the actor itself belongs to the parent and is not destroyed here.
    if (clear && actor && actor == descriptionActor_)
        descriptionActor_ = nullptr;
    return DesignActor::refersTo(actor, skipSelf, clear);
}

void Menu::collectActors(std::unordered_set<const Actor*>& into) const
{
    DesignActor::collectActors(into);
    // The detached text is not among the children, so the base class would not report it.
    if (detachedDescription_)
        detachedDescription_->collectActors(into);
}

void Menu::collectDecorations()
{
    decorations_.clear();
    // The order of this list is the order in which MenuItem::build creates and adds each item's
    // decoration actors.
    for (MenuItemDecoration* d :
         {static_cast<MenuItemDecoration*>(fill_.get()), static_cast<MenuItemDecoration*>(bullet_.get()),
          static_cast<MenuItemDecoration*>(textProperties_.get()),
          static_cast<MenuItemDecoration*>(border_.get())})
        if (d)
            decorations_.push_back(d);
}

int Menu::partExtent(int part)
{
    // The list is refreshed first, because MenuItem::extent reads the menu's decorations.
    collectDecorations();
    int widest = 0;
    for (const auto& item : items_)
        widest = std::max(widest, item->extent(part));
    return widest;
}

void Menu::rebuild()
{
    // 1. The generated actors go.
    while (!children().empty()) {
        Actor* child = children().back().get();
        // Observers are told before takeChild, while the child is still alive.
        child->notifyObservers({undo::kDestroyed, child});
        takeChild(child); // destroyed here
    }
    // The items' groups were among the destroyed children, so their pointers are cleared.
    for (const auto& item : items_)
        item->setGroup(nullptr);

    // 2. The stage the description text spans.
    Point stage;
    // The stage size comes from the current manager's production, or else from the first Scene
    // ancestor that has one. If neither is found, stage stays default-constructed.
    if (const ProductionManager* manager = ProductionManager::currentManager();
        manager && manager->production()) {
        stage = manager->production()->getSize();
    } else {
        for (const Actor* a = getParent(); a; a = a->getParent())
            if (const auto* scene = dynamic_cast<const Scene*>(a); scene && scene->production()) {
                stage = scene->production()->getSize();
                break;
            }
    }
    const int W = stage.x, H = stage.y;

    // 3. How far below the menu's top the description text begins.
    const int x = x_, y = y_;
    // For example, a column with 3 items, itemSize_ 40 and a border 2 wide gives 3 * (40 + 2) + 10
    // = 136. A row with itemSize_ 40 gives 40 + 10 = 50.
    const int A = style_ != kMenuColumn
                      ? itemSize_ + kMargin
                      : static_cast<int>(items_.size()) * (itemSize_ + borderWidth()) + kMargin;

    // 4. The description text, made or removed.
    auto* parent = dynamic_cast<ActorGroup*>(getParent());
    if (isStyle2() || !showDescription_) {
        if (descriptionActor_) {
            // The text is taken out of the parent only if the parent holds it. The name is cleared
            // either way.
            if (parent && parent->contains(descriptionActor_))
                parent->removeActor(descriptionActor_);
            descriptionActor_ = nullptr;
        }
    } else if (!descriptionActor_ && parent) {
        auto text = std::make_unique<MultiLineTextActor>();
        text->setColor(textProperties_ ? textProperties_->color() : 0);
        const int top = y + A;
        // The height is at least kMargin. For example, with H 0 and top 136, bottom is 146 and the
        // height is 10.
        const int bottom = std::max(H - kMargin, top + kMargin);
        text->setPosition(kMargin, top, kSetAdd, false); // from the origin a new actor starts at
        text->setSize(W - 2 * kMargin, bottom - top, kSetAdd);
        // The text starts invisible; the items' highlight scripts fade it in.
        text->setIntensity(0);
        text->setLines({});
        text->setCurrentLines({});
        text->resetForPlay();
        descriptionActor_ = text.get();
        parent->addActor(std::move(text));
    }

    // 5, 6. Each item at its place.
    const int w0 = partExtent(0), w1 = partExtent(1), w2 = partExtent(2);
    // In a column every item shares the same part boundaries and total width. In a row each item
    // uses its own width.
    const int total = w0 + w1 + w2;
    int cx = x, cy = y;
    for (const auto& item : items_) {
        if (style_ == kMenuColumn) {
            item->build(descriptionActor_, cx, cx + w0, cx + w0 + w1, cy, total, itemSize_);
            // Each column row is one item high plus the border width.
            cy += itemSize_ + borderWidth();
        } else {
            const int e = item->width();
            // For example, with w0 10, e 60 and w2 5, the parts start at cx, cx + 10 and cx + 70,
            // the width is 75, and cx then advances by 60.
            item->build(descriptionActor_, cx, cx + w0, cx + w0 + e, cy, w0 + e + w2, itemSize_);
            cx += e;
        }
    }
    changed();
}

void Menu::removeSceneLinks()
{
    // The action returned by takeAction is not kept, so it is destroyed at the end of the
    // statement. Only oGotoN actions are removed.
    for (const auto& item : items_)
        if (item->action() && item->action()->operation() == oGotoN)
            item->takeAction();
}

void Menu::addItem(std::unique_ptr<MenuItem> item)
{
    // A null item is ignored.
    if (!item)
        return;
    item->setMenu(this);
    items_.push_back(std::move(item));
}

std::unique_ptr<MenuItem> Menu::takeItem(const MenuItem* item)
{
    // A linear search by address; it returns null when the item is not the menu's. The order of
    // the remaining items is preserved.
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->get() == item) {
            std::unique_ptr<MenuItem> taken = std::move(*it);
            items_.erase(it);
            return taken;
        }
    return nullptr;
}

MenuItem* Menu::itemForGroup(const Actor* group) const
{
    // The lookup relies on the children being exactly the item groups, in item order, as rebuild
    // makes them.
    const int index = indexOf(group);
    return index < 0 ? nullptr : itemAt(static_cast<size_t>(index));
}

void Menu::setTextProperties(std::unique_ptr<TextProperties> p)
{
    // Each setter refreshes decorations_, so the list never keeps a pointer to a replaced
    // decoration.
    textProperties_ = std::move(p);
    collectDecorations();
}

void Menu::setBullet(std::unique_ptr<MiBulletDecoration> d)
{
    bullet_ = std::move(d);
    collectDecorations();
}

void Menu::setFill(std::unique_ptr<MiFillDecoration> d)
{
    fill_ = std::move(d);
    collectDecorations();
}

void Menu::setBorder(std::unique_ptr<MiBorderDecoration> d)
{
    border_ = std::move(d);
    collectDecorations();
}

void Menu::dropForeignReferences(const std::unordered_set<const Actor*>& owned)
{
    if (descriptionActor_ && !owned.count(descriptionActor_))
        descriptionActor_ = nullptr;
    for (const auto& item : items_) {
        // Every group pointer is cleared and every action loses its scene. An action's target is
        // cleared only when it is not owned.
        item->setGroup(nullptr);
        if (InstantScript* action = item->action()) {
            if (action->actor() && !owned.count(action->actor()))
                action->setActor(nullptr);
            action->setScene(nullptr);
        }
    }
}

} // namespace model
