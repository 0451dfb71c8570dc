// A menu: items in a column or a row, decorated by text properties, a bullet, a fill and a border,
// and optionally a description text (a multi-line text beside the menu, in the menu's parent) that
// shows the hovered item's lines. The generated item groups are the menu's children.
#pragma once

#include "model/DesignActor.h"
#include "model/design/MenuItem.h"
#include "model/design/MenuItemDecoration.h"
#include "model/design/TextProperties.h"
#include "platform/SystemColors.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace model {

class DesignGroup;
class MultiLineTextActor;

// How the items are laid out.
enum MenuStyle : std::int32_t {
    kMenuColumn = 0,
    kMenuRow = 1,
    kMenuRowWithoutDescription = 2, // also: the buttons are not tracked as a menu
};

class Menu : public DesignActor {
public:
    static constexpr int kMargin = 10;

    Menu();
    ~Menu() override;

    std::int16_t classId() const override { return 7102; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    std::string describe() const override { return "Menu"; }
    // Resolves the items' actions; moves an old file's description text into the parent.
    void postLoad() override;
    // With clear, a menu asked about its description text forgets it.
    bool refersTo(const Actor* actor, bool skipSelf, bool clear) override;
    void collectActors(std::unordered_set<const Actor*>& into) const override;

    // Generates the menu again from its items and decorations: every child is destroyed, the
    // description text is made or removed as the options ask, and each item builds its group at its
    // place in the column or row, starting at the menu's design position.
    virtual void rebuild();
    // The widest extent of a part (0 before the text, 1 the text, 2 after it) over the items.
    virtual int partExtent(int part);
    // Items that go to a scene lose their action (the studio does this when scenes are removed).
    virtual void removeSceneLinks();
    virtual MultiLineTextActor* descriptionActor() const { return descriptionActor_; }
    // Lists the decorations that are set, in generation order: fill, bullet, text, border.
    virtual void collectDecorations();
    virtual bool isStyle2() const { return style_ == kMenuRowWithoutDescription; }

    platform::ColorRef color() const { return color_; }
    void setColor(platform::ColorRef c) { color_ = c; }
    // How the items are laid out (MenuStyle); not the font style that Actor::setStyle sets.
    std::int32_t menuStyle() const { return style_; }
    void setMenuStyle(std::int32_t style) { style_ = style; }
    // The height of one item in pixels.
    std::int32_t itemSize() const { return itemSize_; }
    void setItemSize(std::int32_t size) { itemSize_ = size; }
    // The inset of an item's parts: an eighth of the item size.
    int inset() const { return itemSize_ / 8; }
    bool showDescription() const { return showDescription_; }
    void setShowDescription(bool on) { showDescription_ = on; }
    // The description text is owned by the menu's parent; the menu only names it.
    void setDescriptionActor(MultiLineTextActor* actor) { descriptionActor_ = actor; }
    bool reattachDescription() const { return reattachDescription_; }

    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    size_t itemCount() const { return items_.size(); }
    MenuItem* itemAt(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    // Appends the item; the menu becomes its menu.
    void addItem(std::unique_ptr<MenuItem> item);
    std::unique_ptr<MenuItem> takeItem(const MenuItem* item);
    // The item a generated group shows: the item at the group's position among the children.
    MenuItem* itemForGroup(const Actor* group) const;

    TextProperties* textProperties() const { return textProperties_.get(); }
    void setTextProperties(std::unique_ptr<TextProperties> p);
    MiBulletDecoration* bullet() const { return bullet_.get(); }
    void setBullet(std::unique_ptr<MiBulletDecoration> d);
    MiFillDecoration* fill() const { return fill_.get(); }
    void setFill(std::unique_ptr<MiFillDecoration> d);
    MiBorderDecoration* border() const { return border_.get(); }
    void setBorder(std::unique_ptr<MiBorderDecoration> d);
    // The border's width, 0 without a border.
    std::int32_t borderWidth() const { return border_ ? border_->width() : 0; }
    const std::vector<MenuItemDecoration*>& decorations() const { return decorations_; }

    // After reading: names of actors that nothing in the production owns are forgotten (the
    // description text, the targets of the items' actions), so that none points at an object that
    // goes with the stream.
    void dropForeignReferences(const std::unordered_set<const Actor*>& owned);

private:
    void readOldLayout(ufos::ObjInputStream& in);
    void readItems(ufos::ObjInputStream& in);

    platform::ColorRef color_ = 0;
    std::int32_t style_ = kMenuColumn;
    std::int32_t itemSize_ = 0;
    bool showDescription_ = false;
    MultiLineTextActor* descriptionActor_ = nullptr;
    bool reattachDescription_ = false;
    // An old file's description text, taken out of the menu's children until postLoad hands it to
    // the parent.
    std::unique_ptr<MultiLineTextActor> detachedDescription_;
    std::vector<std::unique_ptr<MenuItem>> items_;
    std::unique_ptr<TextProperties> textProperties_;
    std::unique_ptr<MiBulletDecoration> bullet_;
    std::unique_ptr<MiFillDecoration> fill_;
    std::unique_ptr<MiBorderDecoration> border_;
    std::vector<MenuItemDecoration*> decorations_;
};

} // namespace model
