// What loading a design answered, as the window shows it: message boxes. The texts and captions are
// those the studio showed, so that a user of the studio meets the same words.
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

// The boxes for a load, in order: first the notices of the read (each a task-modal box with its
// icon), then for a failure the box of its kind ("The file could not be opened: ...", "Newer format
// detected", "Corrupted file", ...) and, for every kind but a wrong extension and a cancelled load,
// "Error reading file - possible causes: ...", captioned with the file's name.
std::vector<LoadBox> loadBoxes(const model::LoadResult& loaded);

// Shows them (platform::messageBox).
void showLoadBoxes(const model::LoadResult& loaded);

// The question before a file of an older format is opened: "Warning: Older format detected", OK or
// Cancel; answers whether to open it.
bool askToOpenOlderFormat(std::uint16_t version);

// A notice told by the model outside a load: a task-modal box.
void showNotice(const platform::Notice& notice);

} // namespace app
