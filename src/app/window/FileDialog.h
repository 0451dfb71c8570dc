// The open and save dialogs of the main window: what the window asks for, and the toolkit's native
// file chooser that answers by default.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace app {

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string filterName;       // "Vemo Movie Files"
    std::string pattern;          // "*.vmd"
    std::string defaultExtension; // without the dot; appended to a saved name that has none
    std::string fileName;         // the name offered at first (save); empty for none
};

// Shows a dialog and answers the chosen path, or nothing when the user cancels.
using FileDialog = std::function<std::optional<std::string>(const FileDialogRequest&)>;

// The toolkit's native file chooser. An open dialog only accepts an existing file (it says so in a
// message box and asks again); a save dialog asks before overwriting one.
std::optional<std::string> nativeFileDialog(const FileDialogRequest& request);

} // namespace app
