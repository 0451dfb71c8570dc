// The text decoration of a menu's items (and the text style of a banner): colors, font and
// whether the highlighted item turns bold.
#pragma once

#include "model/design/MenuItemDecoration.h"
#include "platform/LogFont.h"

namespace model {

class TextActor;

class TextProperties : public MenuItemDecoration {
public:
    // Black text on a black highlight in the default text font.
    TextProperties();
    TextProperties(platform::ColorRef color, platform::ColorRef highlight, const platform::LogFont& font,
                   bool boldHighlight);

    std::int16_t classId() const override { return 7104; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    // The label's width in the item's font size plus a margin on each side, for the text part.
    int extent(const MenuItem& item, int part) const override;
    // The item's label, left-aligned in the text part, decorated.
    std::unique_ptr<Actor> createActor(MenuItem& item, int x0, int x1, int x2, int y, int width,
                                       int height) override;
    // Gives the text this color and font, and the scripts that highlight it on the group's
    // highlight event (4) and restore it on its restore event (5). Without a group the text itself
    // holds the scripts, and its old color and font-style scripts on those events go first.
    virtual void decorate(TextActor& text, Actor* group);

    platform::ColorRef color() const { return color_; }
    void setColor(platform::ColorRef c) { color_ = c; }
    platform::ColorRef highlightColor() const { return highlightColor_; }
    void setHighlightColor(platform::ColorRef c) { highlightColor_ = c; }
    const platform::LogFont& font() const { return font_; }
    void setFont(const platform::LogFont& f) { font_ = f; }
    bool boldHighlight() const { return boldHighlight_; }
    void setBoldHighlight(bool on) { boldHighlight_ = on; }

private:
    platform::ColorRef color_ = 0;
    platform::ColorRef highlightColor_ = 0;
    platform::LogFont font_;
    bool boldHighlight_ = false;
};

} // namespace model
