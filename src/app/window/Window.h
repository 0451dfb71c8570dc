// Window mode: the main window and its event loop.
#pragma once

#include "app/window/WindowServices.h"

#include <stdexcept>

namespace app {

// Raised when no display can be opened for the window.
class NoDisplayError : public std::runtime_error {
public:
    NoDisplayError();
};

// Shows the main window and runs the event loop until it closes; answers 0. While the window runs,
// message boxes are its dialogs and the wait cursor shows over it; both services are restored when
// it closes. Throws NoDisplayError, before anything else, when no display can be opened
// (app::openDisplay).
int runWindow(const WindowServices& services);

} // namespace app
