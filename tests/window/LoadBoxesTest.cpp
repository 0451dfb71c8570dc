// What the window shows when a design does not load, or loads with repairs: its message boxes, with
// their texts, captions and icons, in order. Loading answers values; these are the window's words for
// them.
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

const std::string kReadErrorCauses =
    " - possible causes:\n\n- it was created with a newer version of Vemo studio\n\n- it may be corrupted";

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

// A failed load is one box, whatever the kind: it names the file in its text (a caption is not shown
// by every desktop) and says why, in the studio's words where it had them.
TEST(LoadBoxes, AFailedLoadIsOneBoxThatNamesTheFile)
{
    const std::string named = "'shows/Pr\xC3\xA4sentation.vmd'"; // UTF-8, shown as it is
    const auto box = [](std::string text, const char* caption) {
        return Expected{std::move(text), caption, MbIcon::Error, MbEncoding::Utf8};
    };
    const struct {
        const char* what;
        model::LoadResult loaded;
        std::vector<Expected> boxes;
    } cases[] = {
        {"a wrong extension",
         failure(Kind::WrongExtension, "not a design file (.vmd) or a player file (.vmx)"),
         {box("The file " + named + " is not a design file (.vmd) or a player file (.vmx).",
              "Not a design file")}},
        {"a file that cannot be opened",
         failure(Kind::CannotOpen, "No such file or directory"),
         {box("The file " + named + " could not be opened: No such file or directory.", "Cannot open file")}},
        {"not a design file",
         failure(Kind::NotDesignFile),
         {box("Error reading file " + named + kReadErrorCauses, "Error reading file")}},
        {"cancelled", failure(Kind::Cancelled), {}},
        {"a newer format",
         failure(Kind::NewerFormat),
         {box("The file " + named + " is of format version 0.\n\nYou have attempted to open a design file",
              "Newer format detected")}},
        {"a player file too new",
         failure(Kind::PlayerFileTooNew),
         {box("The file " + named + " is a player file of version 0.\n\nYou can not edit this .vmx player",
              "Open design files (.vmd) not player files (.vmx)")}},
        // The reader's complaint was also announced as it gave up: said once, in the one box.
        {"corrupted, after an unknown class",
         failure(Kind::Corrupted, "Unknown class type: 7",
                 {{"Unknown class type: 7", "UFOS data error", MbIcon::None}}),
         {box("Corrupted file " + named + ": Unknown class type: 7\n\nError reading file" + kReadErrorCauses,
              "Corrupted file")}},
        // A reason with a line break or an escape of its own cannot reshape the box.
        {"corrupted, with control bytes in the reason",
         failure(Kind::Corrupted, "bad\nname\x1b[2J"),
         {box("Corrupted file " + named + ": bad\\nname\\x1B[2J\n\n", "Corrupted file")}},
        {"empty",
         failure(Kind::Empty),
         {box("Error reading file " + named + kReadErrorCauses, "Error reading file")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectBoxes(c.loaded, c.boxes);
    }
    // The box of a failure stays on top of everything, as the studio's did.
    for (const app::LoadBox& shown : app::loadBoxes(failure(Kind::CannotOpen, "Is a directory")))
        EXPECT_TRUE(shown.style.topmost);
    // A name with control bytes is shown escaped, as in every message.
    model::LoadFailure evil;
    evil.kind = Kind::CannotOpen;
    evil.file = "evil\x1b]0;PWNED\x07.vmd";
    evil.reason = "Permission denied";
    const std::vector<app::LoadBox> boxes = app::loadBoxes(platform::Unexpected(evil));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The file 'evil\\x1B]0;PWNED\\x07.vmd' could not be opened: Permission denied.");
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

// The window wired to the real manager: a damaged design shows one box that names it, and the status
// says the export failed.
TEST(LoadBoxes, TheWindowShowsOneBoxForADamagedDesign)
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
        EXPECT_EQ(windowtest::shownText(c.statusLabel), "failed");
        EXPECT_EQ(windowtest::shownText(c.widthLabel), "<not loaded>");
    }
    Fl::wait(0);
    std::filesystem::current_path(keep);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Corrupted file");
    EXPECT_EQ(boxes.shown[0].text.rfind("Corrupted file '" + (dir / "broken.vmd").string() + "': ", 0), 0u)
        << boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].style.icon, MbIcon::Error);
    EXPECT_FALSE(std::filesystem::exists(dir / "broken.swf"));
}

} // namespace
