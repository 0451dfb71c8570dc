#include "app/window/DialogFont.h"

#include <FL/Fl.H>

namespace app {

Fl_Font dialogFont()
{
    // The toolkit's first free font slot; the leading space names the plain style.
    static const Fl_Font font = [] {
        Fl::set_font(FL_FREE_FONT, " Liberation Sans");
        return FL_FREE_FONT;
    }();
    return font;
}

} // namespace app
