#include "WindowTestSupport.h"

#include "app/FileDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

template <class W> W* findChild(Fl_Group& group, const char* label = nullptr)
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

// What the dialog showed and how it is answered: a name typed and OK, or Cancel.
struct Script {
    std::string typed; // empty: Cancel
    std::string title;
    std::vector<std::string> listed;
    bool seen = false;
};

void answerDialog(void* data)
{
    auto* s = static_cast<Script*>(data);
    Fl_Window* dialog = Fl::first_window();
    Fl_File_Browser* files = dialog ? findChild<Fl_File_Browser>(*dialog) : nullptr;
    if (!dialog || !dialog->visible() || !files || files->size() == 0) {
        Fl::repeat_timeout(0.05, answerDialog, data);
        return;
    }
    s->seen = true;
    s->title = dialog->label() ? dialog->label() : "";
    for (int i = 1; i <= files->size(); ++i)
        s->listed.emplace_back(files->text(i));
    if (s->typed.empty()) {
        findChild<Fl_Button>(*dialog, "Cancel")->do_callback();
        return;
    }
    findChild<Fl_File_Input>(*dialog)->value(s->typed.c_str());
    findChild<Fl_Button>(*dialog, "OK")->do_callback();
}

TEST(NativeFileDialog, ListsDesignFilesAndAnswersTheChosenNameOrNothing)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vemo-dialog-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"Show.vmd", "notes.txt", "movie.swf"})
        std::ofstream(dir / name) << "x";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    app::FileDialogRequest request;
    request.filterName = "Vemo Movie Files";
    request.pattern = "*.vmd";

    Script choose;
    choose.typed = (dir / "Show.vmd").string();
    Fl::add_timeout(0.05, answerDialog, &choose);
    EXPECT_EQ(app::nativeFileDialog(request), std::optional<std::string>((dir / "Show.vmd").string()));
    EXPECT_TRUE(choose.seen);
    EXPECT_EQ(choose.title, "Open");
    const std::vector<std::string> offered = {"../", "Show.vmd"};
    EXPECT_EQ(choose.listed, offered) << "only design files (and folders) are offered";

    Script cancel;
    Fl::add_timeout(0.05, answerDialog, &cancel);
    EXPECT_EQ(app::nativeFileDialog(request), std::nullopt);
    EXPECT_TRUE(cancel.seen);

    Fl::remove_timeout(answerDialog);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

} // namespace
