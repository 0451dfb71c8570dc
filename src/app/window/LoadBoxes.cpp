/*
 * Turns the result of loading a design into message boxes and shows them. loadBoxes builds either
 * one failure box or one box per notice of a successful read, and showLoadBoxes hands each to
 * platform::messageBox in order; showNotice does the same for a single notice. Failure boxes carry
 * the error icon and UTF-8 encoding because their text holds a file name, while notice boxes take
 * their icon and encoding from the notice. askToOpenOlderFormat is the only box here that asks a
 * question, and only its OK answer opens the file.
 */
#include "app/window/LoadBoxes.h"

#include "platform/Printable.h"

#include <optional>
#include <utility>

namespace app {

namespace {

// Shown by askToOpenOlderFormat with no icon and OK and Cancel buttons.
const char* const kOlderFormatText =
    "[This message is normal after upgrading to a newer version of Vemo when the internal format of "
    ".vmd files has been modified to incorporate new features.]\n\nThis design file was created with an "
    "older version of the Vemo Studio.\n\nWhen saved Vemo will automatically convert it to the newer "
    "format and it will only play on the Vemo player that came with this copy of Vemo Studio. You should "
    "install the new player files to your webserver.\n\nProceed?";
const char* const kNewerFormatText =
    "You have attempted to open a design file with a format not supported by this version of Vemo "
    "studio.\n\nYou will need a more recent version of Vemo to edit this file.";
const char* const kPlayerFileText =
    "You can not edit this .vmx player file directly. You must instead open the .vmd design file with the "
    "same name.\nWhen the .vmd design file is saved it will update your .vmx player file.\n\nNote: you can "
    "open .vmx files created with versions of Vemo prior to version 4.2 but after saving you must edit your "
    "design files (.vmd) not player files (.vmx).";
// Appended right after the quoted file name, which is why it begins with a dash rather than a
// sentence.
const char* const kReadErrorCauses = " - possible causes:\n\n- it was created with a newer version of Vemo "
                                     "studio\n\n- it may be corrupted";

// The boxes of loading are task-modal and topmost.
platform::MessageBoxStyle boxStyle(platform::MbIcon icon,
                                   platform::MbButtons buttons = platform::MbButtons::Ok)
{
    // Fields not set here keep their defaults, such as the encoding, which fileBoxStyle overrides.
    platform::MessageBoxStyle style;
    style.icon = icon;
    style.buttons = buttons;
    style.taskModal = true;
    style.topmost = true;
    return style;
}

// A box whose caption or text holds a file name: UTF-8, shown as it is.
platform::MessageBoxStyle fileBoxStyle(platform::MbIcon icon)
{
    platform::MessageBoxStyle style = boxStyle(icon);
    style.encoding = platform::MbEncoding::Utf8;
    return style;
}

// Unlike boxStyle, a notice box is not made topmost, and its encoding comes from the notice rather
// than being UTF-8.
LoadBox noticeBox(const platform::Notice& notice)
{
    platform::MessageBoxStyle style;
    style.icon = notice.icon;
    style.taskModal = true;
    style.encoding = notice.encoding;
    return {notice.text, notice.caption, style};
}

// A load that failed is one box that names the file and says why (none when the user declined).
// What reading announced before it gave up is left out: the reader's own complaint is the reason, and
// repairs to a design that was not loaded change nothing.
std::optional<LoadBox> failureBox(const model::LoadFailure& failure)
{
    using Kind = model::LoadFailure::Kind;
    const std::string file = platform::quoted(failure.file);
    const std::string version = std::to_string(failure.version);
    // Every failure box shares the error icon and the UTF-8 style of fileBoxStyle.
    const auto box = [](std::string text, std::string caption) {
        return LoadBox{std::move(text), std::move(caption), fileBoxStyle(platform::MbIcon::Error)};
    };
    switch (failure.kind) {
    case Kind::Cancelled:
        return std::nullopt;
    case Kind::WrongExtension:
        return box("The file " + file + " is " + failure.reason + ".", "Not a design file");
    case Kind::CannotOpen:
        return box("The file " + file + " could not be opened: " + failure.reason + ".", "Cannot open file");
    case Kind::NewerFormat:
        return box("The file " + file + " is of format version " + version + ".\n\n" + kNewerFormatText,
                   "Newer format detected");
    case Kind::PlayerFileTooNew:
        return box("The file " + file + " is a player file of version " + version + ".\n\n" + kPlayerFileText,
                   "Open design files (.vmd) not player files (.vmx)");
    case Kind::Corrupted:
        // Only this case passes the reason through platform::printable before showing it.
        return box("Corrupted file " + file + ": " + platform::printable(failure.reason) +
                       "\n\nError reading file" + kReadErrorCauses,
                   "Corrupted file");
    // Both kinds share the generic read-error box built after the switch.
    case Kind::NotDesignFile:
    case Kind::Empty:
        break;
    }
    // Reached by NotDesignFile, Empty, and any kind value the switch does not name.
    return box("Error reading file " + file + kReadErrorCauses, "Error reading file");
}

} // namespace

std::vector<LoadBox> loadBoxes(const model::LoadResult& loaded)
{
    std::vector<LoadBox> boxes;
    // A failed result yields at most one box, and none when the user cancelled.
    if (!loaded) {
        if (std::optional<LoadBox> box = failureBox(loaded.error()))
            boxes.push_back(std::move(*box));
        return boxes;
    }
    // A successful read with no notices yields an empty list, so nothing is shown.
    boxes.reserve(loaded->notices.size());
    for (const platform::Notice& notice : loaded->notices)
        boxes.push_back(noticeBox(notice));
    return boxes;
}

void showLoadBoxes(const model::LoadResult& loaded)
{
    for (const LoadBox& box : loadBoxes(loaded))
        platform::messageBox(box.text, box.caption, box.style);
}

bool askToOpenOlderFormat(std::uint16_t)
{
    // Any answer other than OK, Cancel included, declines the file.
    return platform::messageBox(kOlderFormatText, "Warning: Older format detected",
                                boxStyle(platform::MbIcon::None, platform::MbButtons::OkCancel)) ==
           platform::MbResult::Ok;
}

void showNotice(const platform::Notice& notice)
{
    const LoadBox box = noticeBox(notice);
    platform::messageBox(box.text, box.caption, box.style);
}

} // namespace app
