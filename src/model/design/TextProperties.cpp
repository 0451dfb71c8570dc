/*
 * Implements the text decoration: streaming its colors, font and bold flag, measuring an item's
 * label, making the label's text actor and attaching highlight and restore scripts. createActor
 * passes the new text to decorate with the item's group, which receives the scripts. decorate also
 * works on a lone text with no group; the text then carries its own scripts, and its earlier color
 * and font-style scripts on those two events are removed first so repeated calls do not stack
 * them.
 */
#include "model/design/TextProperties.h"

#include "model/ColorScript.h"
#include "model/InstantScript.h"
#include "model/JavaFont.h"
#include "model/SEvent.h"
#include "model/TextActor.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"
#include "model/design/MenuItem.h"
#include "platform/FontResolver.h"
#include "platform/TextExtent.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

namespace {
constexpr std::uint8_t kBold = 0x01;

// The color and font-style scripts of the text's own event, taken out and destroyed.
void removeHighlightScripts(TextActor& text, std::uint8_t type)
{
    SEvent* event = text.findEvent(type);
    if (!event)
        return;
    // Matches are collected first and removed afterwards, so the event's groups are not changed
    // while they are being walked.
    std::vector<Script*> found;
    for (const auto& group : event->groups())
        for (const auto& script : group->scripts()) {
            const auto* instant = dynamic_cast<const InstantScript*>(script.get());
            if (dynamic_cast<const ColorScript*>(script.get()) ||
                (instant && instant->operation() == oSetFontStyle))
                found.push_back(script.get());
        }
    for (Script* script : found)
        event->removeScript(script);
}

void addColor(Actor& handler, std::uint8_t type, TextActor& text, platform::ColorRef color)
{
    auto script = std::make_unique<ColorScript>(color);
    script->setActor(&text);
    script->setStart(0);
    script->setEnd(100);
    handler.addScript(type, std::move(script));
}

void addFontStyle(Actor& handler, std::uint8_t type, TextActor& text, std::uint8_t style)
{
    auto script = std::make_unique<InstantScript>(oSetFontStyle);
    script->setActor(&text);
    script->setStyleBits(style);
    handler.addScript(type, std::move(script));
}
} // namespace

TextProperties::TextProperties() : font_(TextActor::defaultFont()) {}

TextProperties::TextProperties(platform::ColorRef color, platform::ColorRef highlight,
                               const platform::LogFont& font, bool boldHighlight)
    : color_(color), highlightColor_(highlight), font_(font), boldHighlight_(boldHighlight)
{
}

void TextProperties::write(ufos::ObjOutputStream& out) const
{
    // Colors pass through resolveColor when written, while read stores the number it finds as it
    // is.
    out.writeU32(platform::resolveColor(color_));
    out.writeU32(platform::resolveColor(highlightColor_));
    JavaFont::write(out, font_);
    out.writeBool(boldHighlight_);
}

void TextProperties::read(ufos::ObjInputStream& in)
{
    color_ = in.readU32();
    highlightColor_ = in.readU32();
    JavaFont::read(in, font_);
    boldHighlight_ = in.readBool();
}

int TextProperties::extent(const MenuItem& item, int part) const
{
    const Menu* menu = item.menu();
    if (part != 1 || !menu)
        return 0;
    platform::LogFont measured = font_;
    // The measuring height comes from the item, not from the decoration's font: inset 3 and item
    // size 20 give height -14.
    measured.height = 2 * item.inset() - menu->itemSize();
    return 2 * Menu::kMargin + platform::textExtent(measured, item.label(), platform::FontResolver::shared());
}

std::unique_ptr<Actor> TextProperties::createActor(MenuItem& item, int, int x1, int x2, int y, int,
                                                   int height)
{
    const int inset = item.inset();
    // The text starts kMargin into the text part and spans the part less both margins, with the
    // inset kept above and below.
    auto text = std::make_unique<TextActor>(x1 + Menu::kMargin, y + inset, x2 - x1 - 2 * Menu::kMargin,
                                            height - 2 * inset, color_, item.label());
    text->setAlignment(kAlignLeft);
    decorate(*text, item.group());
    return text;
}

void TextProperties::decorate(TextActor& text, Actor* group)
{
    Actor& handler = group ? *group : text;
    if (!group) {
        removeHighlightScripts(text, kEventHighlight);
        removeHighlightScripts(text, kEventRestore);
    }
    text.setColor(color_);
    text.setFont(font_);
    // The style is read after setFont, so the bold bit is added to or cleared from the new font's
    // style: style 0x02 highlights as 0x03 and restores to 0x02.
    const std::uint8_t style = text.getFontStyle();
    addColor(handler, kEventHighlight, text, highlightColor_);
    if (boldHighlight_)
        addFontStyle(handler, kEventHighlight, text, static_cast<std::uint8_t>(style | kBold));
    addColor(handler, kEventRestore, text, color_);
    if (boldHighlight_)
        addFontStyle(handler, kEventRestore, text, static_cast<std::uint8_t>(style & ~kBold));
}

} // namespace model
