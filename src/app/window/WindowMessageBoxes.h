// Message boxes as dialogs of the main window: a modal toolkit dialog titled with the caption, the
// text beside an icon chosen by the style, and an OK button (or OK and Cancel). Installed while the
// window runs.
#pragma once

#include "platform/MessageBox.h"

class Fl_Window;

namespace app {

class WindowMessageBoxes : public platform::MessageBoxBackend {
public:
    // `owner` (may be null) is the window the dialogs are centred on.
    explicit WindowMessageBoxes(Fl_Window* owner = nullptr);

    // Blocks in a nested event loop until the dialog is answered. Closing the dialog (its close
    // box or Escape) answers Cancel, or OK when OK is the only button.
    platform::MbResult show(const std::string& text, const std::string& caption,
                            const platform::MessageBoxStyle& style) override;

private:
    Fl_Window* owner_;
};

} // namespace app
