// The display the window is shown on.
#pragma once

namespace platform {

// True when a connection to the display named by the environment can be opened (the window can be
// shown); false when none is set or it cannot be reached. Opens and closes a connection of its own.
bool displayAvailable();

} // namespace platform
