/*
 * Escapes '@' for toolkit labels and draws a box's label from its exact edges.
 */
#include "app/window/FltkLabel.h"

namespace app {

std::string literalLabel(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        out += c;
        // Each '@' is doubled: "a@b" becomes "a@@b".
        if (c == '@')
            out += '@';
    }
    return out;
}

} // namespace app

namespace app {

void TextLabel::draw()
{
    draw_box();
    draw_label(x(), y(), w(), h(), align());
}

} // namespace app
