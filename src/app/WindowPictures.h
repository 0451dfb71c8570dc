// The window's pictures and videos of a movie, made by the renderer: the poster the window shows
// after an export and the video its Save Video... button writes (app/render). They join the window's
// other services here, above both, so that the window's own layer needs neither the renderer nor
// FFmpeg (which the video opens only when one is made).
#pragma once

#include "app/window/WindowServices.h"

namespace app {

// Sets services.poster and services.saveVideo.
void addPictureServices(WindowServices& services);

} // namespace app
