// The display the window is shown on.
#pragma once

namespace app {

// Opens the toolkit's connection to the display named by the environment, once; true when it is
// open, false when no display is set or it cannot be reached. The connection stays open for the
// window: closing a probe connection and opening another would race with a display server that
// resets when its last client leaves.
bool openDisplay();

} // namespace app
