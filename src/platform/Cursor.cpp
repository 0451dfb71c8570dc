/*
 * Keeps the process-wide cursor backend and a count of live wait cursors; the backend is called
 * only when the count goes from 0 to 1 or back, so nested WaitCursor objects cause one show and
 * one restore.
 */
#include "platform/Cursor.h"

namespace platform {

namespace {
CursorBackend* currentBackend = nullptr;
int waitDepth = 0; // live WaitCursor objects
} // namespace

void setCursorBackend(CursorBackend* backend)
{
    currentBackend = backend;
}

CursorBackend* cursorBackend()
{
    return currentBackend;
}

void setWaitCursor(bool wait)
{
    if (currentBackend)
        currentBackend->setWait(wait);
}

WaitCursor::WaitCursor()
{
    if (waitDepth++ == 0)
        setWaitCursor(true);
}

WaitCursor::~WaitCursor()
{
    if (--waitDepth == 0)
        setWaitCursor(false);
}

ScopedCursorBackend::ScopedCursorBackend(CursorBackend& backend) : previous_(currentBackend)
{
    currentBackend = &backend;
}

ScopedCursorBackend::~ScopedCursorBackend()
{
    currentBackend = previous_;
}

} // namespace platform
