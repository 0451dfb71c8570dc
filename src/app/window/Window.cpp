/*
 * Opens the display, then builds the main window and puts its message boxes and wait cursor in
 * force through scoped backends. It then waits on toolkit events until the window is hidden.
 */
#include "app/window/Window.h"

#include "app/window/Display.h"
#include "app/window/MainWindow.h"
#include "app/window/WindowCursor.h"
#include "app/window/WindowMessageBoxes.h"
#include "platform/Cursor.h"
#include "platform/ExitStatus.h"
#include "platform/MessageBox.h"

#include <FL/Fl.H>

namespace app {

NoDisplayError::NoDisplayError()
    : std::runtime_error("cannot open a display for the window (is DISPLAY set?)")
{
}

int runWindow(const WindowServices& services)
{
    if (!app::openDisplay())
        throw NoDisplayError();
    MainWindow window(services);
    app::WindowMessageBoxes boxes(&window);
    platform::ScopedMessageBoxBackend boxesInForce(boxes);
    app::WindowCursor cursor(window);
    platform::ScopedCursorBackend cursorInForce(cursor);
    window.show();
    // Ends once the window is hidden; on return the locals go in reverse order, so both backends
    // are restored before the window is destroyed.
    while (window.shown())
        Fl::wait();
    return platform::kExitSuccess;
}

} // namespace app
