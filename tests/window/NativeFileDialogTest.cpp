/*
 * Tests app::nativeFileDialog against a temporary folder holding one design file and two other
 * files. Because the dialog runs its own event loop, answerDialog runs inside it as a timeout. It
 * waits until the dialog's file browser is filled, then records the title and listing. It then
 * types the next scripted answer and presses OK, or presses Cancel on an empty answer. Each case
 * checks the returned path, how often the dialog came up, and the "not found" box that
 * RecordingMessageBoxes records.
 */
#include "WindowTestSupport.h"

#include "app/window/FileDialog.h"
#include "platform/MessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

#include <deque>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Searches depth first, descending into nested groups, and returns the first W whose label equals
// `label`; a null `label` matches any W, and the result is nullptr when nothing matches.
template <class W>
W* findChild(Fl_Group& group, const char* label = nullptr)
{
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget* child = group.child(i);
        if (auto* w = dynamic_cast<W*>(child);
            w && (!label || (w->label() && std::string(w->label()) == label)))
            return w;
        if (auto* g = child->as_group())
            if (W* found = findChild<W>(*g, label))
                return found;
    }
    return nullptr;
}

// What the dialog showed, and the answers to give it each time it comes up: a name typed and OK,
// or Cancel for an empty answer.
struct Script {
    std::deque<std::string> answers;
    int shown = 0;
    std::string title;
    std::vector<std::vector<std::string>> listed; // each time it came up
    int polls = 0;
};

void answerDialog(void* data)
{
    auto* s = static_cast<Script*>(data);
    Fl_Window* dialog = Fl::first_window();
    Fl_File_Browser* files = dialog ? findChild<Fl_File_Browser>(*dialog) : nullptr;
    // Up, with its files listed (or, after a second, without).
    const bool listed = files && files->size() > 0;
    // Re-polls every 0.05 s until the dialog is visible with a browser; an empty browser is waited
    // on for up to 20 polls (about a second), after which it is recorded as empty. Because of
    // short-circuiting, polls only counts polls where the dialog is already up.
    if (!dialog || !dialog->visible() || !files || (!listed && ++s->polls < 20)) {
        Fl::repeat_timeout(0.05, answerDialog, data);
        return;
    }
    s->polls = 0;
    s->shown++;
    s->title = dialog->label() ? dialog->label() : "";
    s->listed.emplace_back();
    for (int i = 1; i <= files->size(); ++i)
        s->listed.back().emplace_back(files->text(i));
    // An exhausted queue counts as an empty answer, so the dialog is cancelled rather than left
    // open.
    const std::string answer = s->answers.empty() ? "" : s->answers.front();
    if (!s->answers.empty())
        s->answers.pop_front();
    if (answer.empty()) {
        findChild<Fl_Button>(*dialog, "Cancel")->do_callback();
    } else {
        findChild<Fl_File_Input>(*dialog)->value(answer.c_str());
        findChild<Fl_Button>(*dialog, "OK")->do_callback();
    }
    // The timer is re-armed only while answers remain. For {missing, show}, the missing name
    // brings the dialog back, and the second pass answers show.
    if (!s->answers.empty())
        Fl::repeat_timeout(0.05, answerDialog, data); // it comes up again
}

TEST(NativeFileDialog, OffersDesignFilesAndAnswersAnExistingOneOrNothing)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vemo-dialog-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"Show.vmd", "notes.txt", "movie.swf"})
        std::ofstream(dir / name) << "x";
    const std::filesystem::path previous = std::filesystem::current_path();
    // The listing checked below is this folder's contents, so the current folder is moved here and
    // restored at the end.
    std::filesystem::current_path(dir);

    app::FileDialogRequest request;
    request.filterName = "Vemo Movie Files";
    request.pattern = "*.vmd";

    const std::string show = (dir / "Show.vmd").string();
    const std::string missing = (dir / "Missing.vmd").string();
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend boxesInForce(boxes);
    struct Case {
        const char* name;
        std::deque<std::string> answers;
        std::optional<std::string> expected;
        int shown;
        std::size_t notFound;
    };
    const Case cases[] = {
        {"chosen", {show}, show, 1, 0},
        {"cancelled", {""}, std::nullopt, 1, 0},
        {"missing, then chosen", {missing, show}, show, 2, 1},
        {"missing, then cancelled", {missing, ""}, std::nullopt, 2, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        boxes.shown.clear();
        Script script;
        script.answers = k.answers;
        Fl::add_timeout(0.05, answerDialog, &script);
        // nativeFileDialog blocks while its loop runs, and the pending timeout answers the dialog
        // from inside that loop.
        EXPECT_EQ(app::nativeFileDialog(request), k.expected);
        // Drops any leftover timer so it cannot fire into the next case with a Script that has
        // gone out of scope.
        Fl::remove_timeout(answerDialog);
        EXPECT_EQ(script.shown, k.shown);
        EXPECT_EQ(script.title, "Open");
        // Only design files (and folders) are offered, again in the same folder after a missing name.
        const std::vector<std::string> offered = {"../", "Show.vmd"};
        for (const auto& listed : script.listed)
            EXPECT_EQ(listed, offered);
        // ASSERT rather than EXPECT, because boxes.shown[0] is read next.
        ASSERT_EQ(boxes.shown.size(), k.notFound);
        if (k.notFound) {
            EXPECT_EQ(boxes.shown[0].caption, "Open");
            EXPECT_EQ(boxes.shown[0].text,
                      "Missing.vmd\nFile not found.\nCheck the file name and try again.");
        }
    }

    Fl::remove_timeout(answerDialog);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

} // namespace
