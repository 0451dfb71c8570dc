// The wait cursor of a toolkit window: shown over the window while a long operation blocks it.
#pragma once

#include "platform/Cursor.h"

class Fl_Window;

namespace app {

class WindowCursor : public platform::CursorBackend {
public:
    explicit WindowCursor(Fl_Window& window);
    void setWait(bool wait) override;

private:
    Fl_Window& window_;
};

} // namespace app
