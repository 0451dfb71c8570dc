// The font of the window and its dialogs: the dialog font of the classic desktop (8 points at 96
// pixels per inch) is narrow; Liberation Sans, with Arial's metrics, comes closest of the fonts we
// install.
#pragma once

#include <FL/Enumerations.H>

namespace app {

constexpr Fl_Fontsize kDialogFontSize = 11;

// The toolkit's font index of the dialog face, registered on first use.
Fl_Font dialogFont();

} // namespace app
