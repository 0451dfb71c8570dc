/*
 * Opens the display and runs the main window until it is hidden, with message boxes and the cursor
 * sent to that window meanwhile.
 */
#include "app/Window.h"

#include "app/MainWindow.h"
#include "platform/Cursor.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "platform/WindowCursor.h"
#include "platform/WindowMessageBoxes.h"

#include <FL/Fl.H>

namespace app {

NoDisplayError::NoDisplayError()
    : std::runtime_error("cannot open a display for the window (is DISPLAY set?)")
{
}

int runWindow(const WindowServices& services)
{
    if (!platform::openDisplay())
        throw NoDisplayError();
    MainWindow window(services);
    platform::WindowMessageBoxes boxes(&window);
    // Each scoped backend puts back the one before it when runWindow returns or throws, and is
    // destroyed before the window it points to because it is declared after it.
    platform::ScopedMessageBoxBackend boxesInForce(boxes);
    platform::WindowCursor cursor(window);
    platform::ScopedCursorBackend cursorInForce(cursor);
    window.show();
    while (window.shown())
        Fl::wait();
    return 0;
}

} // namespace app
