/*
 * Tells whether the environment's display can be reached by opening, then at once closing, a
 * connection.
 */
#include "platform/Display.h"

#include <X11/Xlib.h>

namespace platform {

bool displayAvailable()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

} // namespace platform
