/*
 * Opens the display once and hands it to the toolkit, reusing any connection already open.
 */
#include "app/window/Display.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace app {

bool openDisplay()
{
    if (fl_display)
        return true;
    ::Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    fl_open_display(display);
    return true;
}

} // namespace app
