#include "app/window/LoadBoxes.h"

namespace app {

namespace {

const char* const kOlderFormatText =
    "[This message is normal after upgrading to a newer version of Vemo when the internal format of "
    ".vmd files has been modified to incorporate new features.]\n\nThis design file was created with an "
    "older version of the Vemo Studio.\n\nWhen saved Vemo will automatically convert it to the newer "
    "format and it will only play on the Vemo player that came with this copy of Vemo Studio. You should "
    "install the new player files to your webserver.\n\nProceed?";
const char* const kNewerFormatText =
    "You have attempted to open a design file with a format not supported by this version of Vemo "
    "studio.\n\nYou will need a more recent version of Vemo to edit this file.\n\n";
const char* const kPlayerFileText =
    "You can not edit this .vmx player file directly. You must instead open the .vmd design file with the "
    "same name.\nWhen the .vmd design file is saved it will update your .vmx player file.\n\nNote: you can "
    "open .vmx files created with versions of Vemo prior to version 4.2 but after saving you must edit your "
    "design files (.vmd) not player files (.vmx).";
const char* const kReadErrorText = "Error reading file - possible causes:\n\n- it was created with a "
                                   "newer version of Vemo studio\n\n- it may be corrupted";

// The boxes of loading are task-modal and topmost.
platform::MessageBoxStyle boxStyle(platform::MbIcon icon,
                                   platform::MbButtons buttons = platform::MbButtons::Ok)
{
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

LoadBox noticeBox(const platform::Notice& notice)
{
    platform::MessageBoxStyle style;
    style.icon = notice.icon;
    style.taskModal = true;
    style.encoding = notice.encoding;
    return {notice.text, notice.caption, style};
}

} // namespace

std::vector<LoadBox> loadBoxes(const model::LoadResult& loaded)
{
    std::vector<LoadBox> boxes;
    const std::vector<platform::Notice>& notices = loaded ? loaded->notices : loaded.error().notices;
    for (const platform::Notice& notice : notices)
        boxes.push_back(noticeBox(notice));
    if (loaded)
        return boxes;
    using Kind = model::LoadFailure::Kind;
    const model::LoadFailure& failure = loaded.error();
    switch (failure.kind) {
    case Kind::WrongExtension:
        boxes.push_back(
            {"The file is " + failure.reason + ".", failure.file, fileBoxStyle(platform::MbIcon::Error)});
        return boxes;
    case Kind::Cancelled:
        return boxes;
    case Kind::CannotOpen:
        boxes.push_back({"The file could not be opened: " + failure.reason + ".", failure.file,
                         fileBoxStyle(platform::MbIcon::None)});
        break;
    case Kind::NewerFormat:
        // A refusal, not a warning: the file is not opened.
        boxes.push_back({kNewerFormatText, "Newer format detected", boxStyle(platform::MbIcon::Error)});
        break;
    case Kind::PlayerFileTooNew:
        boxes.push_back({kPlayerFileText, "Open design files (.vmd) not player files (.vmx)",
                         boxStyle(platform::MbIcon::None)});
        break;
    case Kind::Corrupted:
        boxes.push_back({"Corrupted file", failure.file, fileBoxStyle(platform::MbIcon::Error)});
        break;
    case Kind::NotDesignFile:
    case Kind::Empty:
        break;
    }
    boxes.push_back({kReadErrorText, failure.file, fileBoxStyle(platform::MbIcon::Error)});
    return boxes;
}

void showLoadBoxes(const model::LoadResult& loaded)
{
    for (const LoadBox& box : loadBoxes(loaded))
        platform::messageBox(box.text, box.caption, box.style);
}

bool askToOpenOlderFormat(std::uint16_t)
{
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
