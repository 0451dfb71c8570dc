// What loading a design answered, as the window shows it: message boxes, in the studio's words where
// it had them, so that a user of the studio meets the same words.
#pragma once

#include "model/LoadResult.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct LoadBox {
    std::string text;
    std::string caption;
    platform::MessageBoxStyle style;
};

// The boxes for a load, in order. A load that succeeded: the notices of the read (what it repaired),
// each a task-modal box with its icon. A load that failed: one box with the error icon that names the
// file and says why ("The file 'x.vmd' could not be opened: ...", "Corrupted file 'x.vmd': ...", the
// studio's words for a newer format), captioned with what happened; none when the user declined to
// open an older format.
std::vector<LoadBox> loadBoxes(const model::LoadResult& loaded);

// Shows them (platform::messageBox).
void showLoadBoxes(const model::LoadResult& loaded);

// The question before a file of an older format is opened: "Warning: Older format detected", OK or
// Cancel; answers whether to open it.
bool askToOpenOlderFormat(std::uint16_t version);

// A notice told by the model outside a load: a task-modal box.
void showNotice(const platform::Notice& notice);

} // namespace app
