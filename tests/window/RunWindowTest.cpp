#include "WindowTestSupport.h"

#include "app/window/Display.h"
#include "app/window/MainWindow.h"
#include "app/window/Window.h"
#include "app/window/WindowCursor.h"
#include "app/window/WindowMessageBoxes.h"
#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "platform/Program.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

using windowtest::shownText;

// What a dialog showed, read while it is up.
struct SeenDialog {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    int otherWidgets = 0; // the icon, when there is one
};

SeenDialog inspect(Fl_Window& dialog)
{
    SeenDialog seen;
    seen.title = dialog.label() ? dialog.label() : "";
    for (int i = 0; i < dialog.children(); ++i) {
        Fl_Widget* child = dialog.child(i);
        if (dynamic_cast<Fl_Button*>(child))
            seen.buttons.push_back(child->label());
        else if (dynamic_cast<Fl_Box*>(child))
            seen.text = shownText(child);
        else
            ++seen.otherWidgets;
    }
    return seen;
}

Fl_Button* buttonOf(Fl_Window& dialog, const std::string& label)
{
    for (int i = 0; i < dialog.children(); ++i)
        if (auto* b = dynamic_cast<Fl_Button*>(dialog.child(i)); b && label == b->label())
            return b;
    return nullptr;
}

// Answers the next dialog from inside its own event loop: `act` gets the dialog once it is up.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(Fl_Window&)> act) : act_(std::move(act))
    {
        Fl::add_timeout(0.05, poll, this);
    }
    ~DialogAnswerer() { Fl::remove_timeout(poll, this); }
    bool answered = false;

private:
    static void poll(void* data)
    {
        auto* self = static_cast<DialogAnswerer*>(data);
        Fl_Window* dialog = Fl::modal();
        if (dialog && dialog->shown() && dialog->visible()) {
            self->answered = true;
            self->act_(*dialog);
            return;
        }
        Fl::repeat_timeout(0.05, poll, data);
    }
    std::function<void(Fl_Window&)> act_;
};

TEST(WindowMessageBoxes, ShowTheBoxAsADialogAndAnswerWithTheButtonPressed)
{
    struct Case {
        const char* name;
        platform::MessageBoxStyle style;
        const char* press; // a button, or nullptr for the close box
        platform::MbResult expected;
        std::vector<std::string> buttons;
        int icons;
    };
    using platform::MbButtons;
    using platform::MbIcon;
    using platform::MbResult;
    platform::MessageBoxStyle plain;
    platform::MessageBoxStyle question{MbIcon::Question, MbButtons::OkCancel, true, true};
    platform::MessageBoxStyle error{MbIcon::Error, MbButtons::Ok, false, false};
    platform::MessageBoxStyle warning{MbIcon::Warning, MbButtons::OkCancel, false, false};
    const std::vector<std::string> ok = {"OK"};
    const std::vector<std::string> okCancel = {"OK", "Cancel"};
    const Case cases[] = {
        {"plain OK", plain, "OK", MbResult::Ok, ok, 0},
        {"plain closed", plain, nullptr, MbResult::Ok, ok, 0},
        {"question OK", question, "OK", MbResult::Ok, okCancel, 1},
        {"question Cancel", question, "Cancel", MbResult::Cancel, okCancel, 1},
        {"question closed", question, nullptr, MbResult::Cancel, okCancel, 1},
        {"error", error, "OK", MbResult::Ok, ok, 1},
        {"warning closed", warning, nullptr, MbResult::Cancel, okCancel, 1},
    };
    app::WindowMessageBoxes boxes;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SeenDialog seen;
        DialogAnswerer answerer([&](Fl_Window& dialog) {
            seen = inspect(dialog);
            if (k.press)
                buttonOf(dialog, k.press)->do_callback();
            else
                dialog.do_callback(); // the close box
        });
        // Windows-1252 text becomes UTF-8; "@" stays a plain character.
        const platform::MbResult result =
            boxes.show("Caf\xE9 100% @home\nsecond line", "Caption \x93quoted\x94", k.style);
        EXPECT_TRUE(answerer.answered);
        EXPECT_EQ(result, k.expected);
        EXPECT_EQ(seen.title, "Caption \xE2\x80\x9Cquoted\xE2\x80\x9D");
        EXPECT_EQ(seen.text, "Caf\xC3\xA9 100% @home\nsecond line");
        EXPECT_EQ(seen.buttons, k.buttons);
        EXPECT_EQ(seen.otherWidgets, k.icons);
        EXPECT_EQ(Fl::modal(), nullptr) << "the dialog is gone";
    }
}

// Runs in a process of its own that has not opened the display yet.
void refuseWithoutADisplay()
{
    unsetenv("DISPLAY");
    const bool unset = app::openDisplay();
    setenv("DISPLAY", "127.0.0.1:93", 1); // nothing listens there
    const bool unreachable = app::openDisplay();
    bool touched = false;
    app::WindowServices services;
    services.setDesignPath = [&](const std::string&) { touched = true; };
    bool refused = false;
    try {
        app::runWindow(services);
    } catch (const app::NoDisplayError& e) {
        refused = true;
        std::fprintf(stderr, "refused: %s\n", e.what());
    }
    std::exit(!unset && !unreachable && refused && !touched ? 0 : 1);
}

TEST(RunWindow, RefusesWithoutADisplay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(refuseWithoutADisplay(), ::testing::ExitedWithCode(0), "refused: cannot open a display");
    // Here the display is there.
    EXPECT_TRUE(app::openDisplay());
}

// What the run of the window showed, step by step.
struct Steps {
    bool boxesWereTheWindows = false;
    bool cursorWasTheWindows = false;
    std::string caption;
    SeenDialog failure;
    std::string statusAfter;
    bool done = false;
};

// Once the window is up: notes what is in force, presses Export (whose run fails), answers the
// dialog that reports it, and presses Close.
void driveWindow(void* data)
{
    auto* s = static_cast<Steps*>(data);
    auto* window = dynamic_cast<app::MainWindow*>(Fl::first_window());
    if (!window || !window->visible()) {
        Fl::repeat_timeout(0.05, driveWindow, data);
        return;
    }
    s->caption = window->label();
    s->boxesWereTheWindows = dynamic_cast<app::WindowMessageBoxes*>(&platform::messageBoxBackend());
    s->cursorWasTheWindows = dynamic_cast<app::WindowCursor*>(platform::cursorBackend());
    DialogAnswerer answerer([s](Fl_Window& dialog) {
        s->failure = inspect(dialog);
        buttonOf(dialog, "OK")->do_callback();
    });
    window->controls().exportBtn->do_callback();
    s->statusAfter = shownText(window->controls().statusLabel);
    s->done = true;
    window->controls().closeBtn->do_callback();
}

// Ends the loop from outside should the window never come up or close.
void giveUp(void*)
{
    while (Fl_Window* w = Fl::first_window())
        w->hide();
}

// The whole window mode: the dialogs are the window's while it runs, a failed run is shown in one,
// and Close ends the loop; the services in force before come back afterwards.
TEST(RunWindow, RunsUntilClosedWithItsOwnDialogsAndCursor)
{
    platform::RecordingMessageBoxes before;
    platform::ScopedMessageBoxBackend boxesBefore(before);
    ASSERT_EQ(platform::cursorBackend(), nullptr);

    std::vector<std::string> designPaths;
    int runs = 0;
    app::WindowServices services;
    services.setDesignPath = [&](const std::string& path) { designPaths.push_back(path); };
    services.loadedProduction = [] { return std::optional<app::ProductionInfo>(); };
    services.exportRun = [&](const std::string&, const std::string&) -> app::ExportReport {
        ++runs;
        platform::WaitCursor waiting; // as the loader does
        throw std::runtime_error("The file could not be opened.");
    };

    Steps steps;
    Fl::add_timeout(0.2, driveWindow, &steps);
    Fl::add_timeout(20.0, giveUp);

    EXPECT_EQ(app::runWindow(services), 0);
    Fl::remove_timeout(giveUp);
    Fl::remove_timeout(driveWindow, &steps);

    ASSERT_TRUE(steps.done);
    EXPECT_EQ(steps.caption, platform::programNameAndVersion());
    EXPECT_TRUE(steps.boxesWereTheWindows);
    EXPECT_TRUE(steps.cursorWasTheWindows);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(steps.failure.title, "Export failed");
    EXPECT_EQ(steps.failure.text, "Export to SWF failed:\n\nThe file could not be opened.");
    EXPECT_EQ(steps.failure.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(steps.failure.otherWidgets, 1);
    EXPECT_EQ(steps.statusAfter, "failed");
    EXPECT_EQ(designPaths, std::vector<std::string>{""});
    EXPECT_EQ(&platform::messageBoxBackend(), &before);
    EXPECT_EQ(platform::cursorBackend(), nullptr);
    EXPECT_TRUE(before.shown.empty());
}

} // namespace
