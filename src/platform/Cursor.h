// The mouse cursor: the wait cursor shown while a long operation (loading a design file) blocks the
// program. Without a window there is nothing to show and the service does nothing; the main window
// installs a backend that changes its own cursor while it runs.
#pragma once

namespace platform {

class CursorBackend {
public:
    virtual ~CursorBackend() = default;
    // Shows the wait cursor (true) or restores the normal one (false).
    virtual void setWait(bool wait) = 0;
};

// The backend in force; null (the default) makes the service do nothing. The caller keeps the backend
// alive.
void setCursorBackend(CursorBackend* backend);
CursorBackend* cursorBackend();

// Shows or restores the wait cursor through the backend in force.
void setWaitCursor(bool wait);

// Shows the wait cursor for the lifetime of the object. Objects may nest: the normal cursor returns
// when the outermost one ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Installs a cursor backend for the lifetime of the object and restores the previous one.
class ScopedCursorBackend {
public:
    explicit ScopedCursorBackend(CursorBackend& backend);
    ~ScopedCursorBackend();
    ScopedCursorBackend(const ScopedCursorBackend&) = delete;
    ScopedCursorBackend& operator=(const ScopedCursorBackend&) = delete;

private:
    CursorBackend* previous_;
};

} // namespace platform
