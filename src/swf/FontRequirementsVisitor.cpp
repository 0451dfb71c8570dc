/*
 * Collects, for each font, the characters the production's texts need. Text actors and multi-line
 * text actors add their own text. Scripts that set a multi-line actor's text add their new lines
 * in the font of the actor being set. An empty text adds a space, so each font that is used still
 * gets one character.
 */
#include "swf/FontRequirementsVisitor.h"

#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/TextActor.h"
#include "swf/SwfFont.h"

#include <string>
#include <vector>

namespace swf {

namespace {
// Each line's characters; one space when every line is empty.
void addLines(SwfFont& font, const std::vector<std::string>& lines)
{
    bool any = false;
    for (const std::string& line : lines) {
        font.addChars(line);
        any = any || !line.empty();
    }
    if (!any)
        font.addChars(" ");
}
} // namespace

void FontRequirementsVisitor::visitHandler(model::SEventHandler& handler)
{
    if (auto* text = dynamic_cast<model::TextActor*>(&handler)) {
        SwfFont& font = fonts_.fontFor(text->font());
        // An empty single-line text contributes " ", matching addLines for multi-line text.
        font.addChars(text->text().empty() ? std::string(" ") : text->text());
    } else if (auto* multi = dynamic_cast<model::MultiLineTextActor*>(&handler)) {
        addLines(fonts_.fontFor(multi->textActor().font()), multi->lines());
    }
}

void FontRequirementsVisitor::visitScript(model::Script& script)
{
    auto* instant = dynamic_cast<model::InstantScript*>(&script);
    // Only oSetTextMulti scripts that carry a text actor add characters.
    if (!instant || instant->operation() != model::oSetTextMulti || !instant->textActor())
        return;
    auto* target = dynamic_cast<model::MultiLineTextActor*>(instant->actor());
    if (!target)
        return;
    // The lines come from the script's text actor, but the font is the target's, because the
    // target is the actor that shows them.
    addLines(fonts_.fontFor(target->textActor().font()), instant->textActor()->lines());
}

} // namespace swf
