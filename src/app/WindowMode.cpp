// No mode on the command line: the exporter window.
#include "app/Modes.h"
#include "app/WindowPictures.h"
#include "app/window/Display.h"
#include "app/window/Window.h"
#include "app/window/WindowWiring.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "swf/SwfProductionManager.h"

namespace app {

int runWindowMode()
{
    // Checked before anything is built, so a missing display ends in a usage message and failure
    // status.
    if (!openDisplay()) {
        platform::usageError("no display to open the window on (is DISPLAY set?)");
        return platform::kExitFailure;
    }
    swf::SwfProductionManager manager;
    WindowServices services = windowServices(manager);
    addPictureServices(services);
    // runWindow opens the display again and throws NoDisplayError when it cannot, which ends the
    // same way as the check above.
    try {
        return runWindow(services);
    } catch (const NoDisplayError& e) {
        platform::usageError(e.what());
        return platform::kExitFailure;
    }
}

} // namespace app
