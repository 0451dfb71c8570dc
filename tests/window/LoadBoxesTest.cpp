// What the window shows when a design does not load, or loads with repairs: the boxes the studio
// showed, with their texts, captions and icons, in order. Loading answers values; these are the
// window's words for them.
#include "WindowTestSupport.h"

#include "app/window/LoadBoxes.h"
#include "app/window/MainWindow.h"
#include "app/window/WindowWiring.h"
#include "model/StreamClasses.h"
#include "platform/MessageBox.h"
#include "swf/SwfProductionManager.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>

#include <filesystem>
#include <fstream>

namespace {

using platform::MbEncoding;
using platform::MbIcon;
using Kind = model::LoadFailure::Kind;

const char* const kReadError =
    "Error reading file - possible causes:\n\n- it was created with a newer version "
    "of Vemo studio\n\n- it may be corrupted";

model::LoadResult failure(Kind kind, std::string reason = "", std::vector<platform::Notice> notices = {})
{
    model::LoadFailure f;
    f.kind = kind;
    f.file = "shows/Pr\xC3\xA4sentation.vmd";
    f.reason = std::move(reason);
    f.notices = std::move(notices);
    return platform::Unexpected(std::move(f));
}

struct Expected {
    std::string text; // the start of the text
    std::string caption;
    MbIcon icon;
    MbEncoding encoding;
};

void expectBoxes(const model::LoadResult& loaded, const std::vector<Expected>& expected)
{
    const std::vector<app::LoadBox> boxes = app::loadBoxes(loaded);
    ASSERT_EQ(boxes.size(), expected.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes[i].text.substr(0, expected[i].text.size()), expected[i].text);
        EXPECT_EQ(boxes[i].caption, expected[i].caption);
        EXPECT_EQ(boxes[i].style.icon, expected[i].icon);
        EXPECT_EQ(boxes[i].style.encoding, expected[i].encoding);
        EXPECT_TRUE(boxes[i].style.taskModal);
        EXPECT_EQ(boxes[i].style.buttons, platform::MbButtons::Ok);
    }
}

TEST(LoadBoxes, EveryFailureIsShownWithTheStudiosBoxes)
{
    const std::string file = "shows/Pr\xC3\xA4sentation.vmd"; // a file name: UTF-8, shown as it is
    const Expected readError{kReadError, file, MbIcon::Error, MbEncoding::Utf8};
    const struct {
        const char* what;
        model::LoadResult loaded;
        std::vector<Expected> boxes;
    } cases[] = {
        {"a wrong extension",
         failure(Kind::WrongExtension, "not a design file (.vmd) or a player file (.vmx)"),
         {{"The file is not a design file (.vmd) or a player file (.vmx).", file, MbIcon::Error,
           MbEncoding::Utf8}}},
        {"a file that cannot be opened",
         failure(Kind::CannotOpen, "No such file or directory"),
         {{"The file could not be opened: No such file or directory.", file, MbIcon::None, MbEncoding::Utf8},
          readError}},
        {"not a design file", failure(Kind::NotDesignFile), {readError}},
        {"cancelled", failure(Kind::Cancelled), {}},
        {"a newer format",
         failure(Kind::NewerFormat),
         {{"You have attempted to open a design file with a format not supported", "Newer format detected",
           MbIcon::Error, MbEncoding::Windows1252},
          readError}},
        {"a player file too new",
         failure(Kind::PlayerFileTooNew),
         {{"You can not edit this .vmx player file directly.",
           "Open design files (.vmd) not player files (.vmx)", MbIcon::None, MbEncoding::Windows1252},
          readError}},
        {"corrupted, after an unknown class",
         failure(Kind::Corrupted, "Unknown class type: 7",
                 {{"Unknown class type: 7", "UFOS data error", MbIcon::None}}),
         {{"Unknown class type: 7", "UFOS data error", MbIcon::None, MbEncoding::Windows1252},
          {"Corrupted file", file, MbIcon::Error, MbEncoding::Utf8},
          readError}},
        {"empty", failure(Kind::Empty), {readError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectBoxes(c.loaded, c.boxes);
    }
    // The boxes of a failure stay on top of everything, as the studio's did.
    for (const app::LoadBox& box : app::loadBoxes(failure(Kind::CannotOpen, "Is a directory")))
        EXPECT_TRUE(box.style.topmost);
}

TEST(LoadBoxes, RepairsOfALoadThatSucceededAreShownAsWarnings)
{
    model::LoadedDesign loaded;
    loaded.notices = {{"A null script was detected in the file.", "Warning"}};
    expectBoxes(loaded, {{"A null script was detected in the file.", "Warning", MbIcon::Warning,
                          MbEncoding::Windows1252}});
}

TEST(LoadBoxes, TheOlderFormatQuestionIsAskedWithOkAndCancel)
{
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scope(boxes);
    boxes.answers = {platform::MbResult::Cancel, platform::MbResult::Ok};
    EXPECT_FALSE(app::askToOpenOlderFormat(80));
    EXPECT_TRUE(app::askToOpenOlderFormat(80));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Warning: Older format detected");
    EXPECT_EQ(
        boxes.shown[0].text.rfind("[This message is normal after upgrading to a newer version of Vemo", 0),
        0u);
    EXPECT_EQ(boxes.shown[0].style.buttons, platform::MbButtons::OkCancel);
}

// The window wired to the real manager: a design that does not load shows its boxes, and the
// status returns to idle.
TEST(LoadBoxes, TheWindowShowsThemForADesignThatDoesNotLoad)
{
    model::registerStreamClasses();
    const std::filesystem::path keep = std::filesystem::current_path();
    const auto dir = std::filesystem::path(VEMO_BINARY_DIR) / "window-load-boxes";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ifstream in(std::filesystem::path(VEMO_SOURCE_DIR) / "examples" / "showcase.vmd",
                         std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(dir / "broken.vmd", std::ios::binary) << bytes.substr(0, 3000);
    }
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scope(boxes);
    swf::SwfProductionManager manager;
    windowtest::ScriptedDialog dialog;
    app::WindowServices services = app::windowServices(manager);
    services.fileDialog = dialog.hook();
    {
        app::MainWindow window(services);
        const app::MainWindowControls& c = window.controls();
        dialog.answers.push_back((dir / "broken.vmd").string());
        c.selectInputBtn->do_callback();
        c.exportBtn->do_callback();
        EXPECT_EQ(windowtest::shownText(c.statusLabel), "idle");
    }
    Fl::wait(0);
    std::filesystem::current_path(keep);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Corrupted file");
    EXPECT_EQ(boxes.shown[0].caption, (dir / "broken.vmd").string());
    EXPECT_EQ(boxes.shown[1].text, kReadError);
    EXPECT_FALSE(std::filesystem::exists(dir / "broken.swf"));
}

} // namespace
