#include "app/window/WindowCursor.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace app {

WindowCursor::WindowCursor(Fl_Window& window) : window_(window) {}

void WindowCursor::setWait(bool wait)
{
    window_.cursor(wait ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
    // The operation that follows blocks the event loop: hand the change to the display now.
    Fl::flush();
}

} // namespace app
