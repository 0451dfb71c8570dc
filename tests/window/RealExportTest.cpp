// The window with the program's own production manager and export run: real design files in, real
// movies out.
#include "WindowTestSupport.h"

#include "app/window/MainWindow.h"
#include "app/window/WindowWiring.h"
#include "model/Production.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/StreamClasses.h"
#include "platform/MessageBox.h"
#include "swf/SwfProductionManager.h"
#include "ufos/Pobject.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A second, different design: one scene of 320 × 200 with one rectangle, play count 4.
void saveSmallDesign(const std::filesystem::path& file)
{
    model::ProductionManager manager;
    auto p = std::make_unique<model::Production>();
    p->setSize(320, 200);
    p->setPlayCount(4);
    auto scene = std::make_unique<model::Scene>(p.get());
    scene->setDuration(200);
    scene->mainLayer()->addActor(std::make_unique<model::RectangleActor>(10, 10, 50, 30, 0x00FF00));
    p->insertScene(std::move(scene), -1);
    manager.setProduction(std::move(p));
    const std::string path = file.string();
    ASSERT_TRUE(manager.save(path.substr(0, path.size() - 4), ufos::kDesignSignature));
}

// Loading makes the design's folder the current one; the other tests keep theirs.
struct KeepFolder {
    std::filesystem::path folder = std::filesystem::current_path();
    ~KeepFolder() { std::filesystem::current_path(folder); }
};

// A new, empty folder of the test's own in the build tree.
std::filesystem::path emptyFolder(const char* name)
{
    const auto dir = std::filesystem::path(VEMO_BINARY_DIR) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The window's services wired to the real export run and manager, with boxes recorded and the file
// dialog scripted.
struct RealServices {
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scope{boxes};
    swf::SwfProductionManager manager;
    windowtest::ScriptedDialog dialog;
    app::WindowServices services = withDialog(app::windowServices(manager), dialog);

    static app::WindowServices withDialog(app::WindowServices s, windowtest::ScriptedDialog& d)
    {
        s.fileDialog = d.hook();
        return s;
    }
};

TEST(WindowWithTheRealExport, TwoDesignsInARowWriteTwoMoviesAndShowTheirFigures)
{
    model::registerStreamClasses();
    const KeepFolder keep;
    const auto dir = emptyFolder("window-real-export");
    std::filesystem::copy_file(std::filesystem::path(VEMO_SOURCE_DIR) / "examples" / "showcase.vmd",
                               dir / "Showcase.vmd");
    std::filesystem::copy(std::filesystem::path(VEMO_SOURCE_DIR) / "examples" / "images", dir / "images");
    saveSmallDesign(dir / "small.vmd");

    RealServices real;
    auto& [boxes, scope, manager, dialog, services] = real;
    {
        app::MainWindow window(services);
        const app::MainWindowControls& c = window.controls();

        // Export before any file was chosen: nothing to load, the export failed.
        c.exportBtn->do_callback();
        EXPECT_EQ(windowtest::shownText(c.statusLabel), "failed");

        dialog.answers.push_back((dir / "Showcase.vmd").string());
        c.selectInputBtn->do_callback();
        EXPECT_EQ(windowtest::shownText(c.outputFileLabel), (dir / "Showcase.swf").string());
        c.exportBtn->do_callback();
        EXPECT_EQ(windowtest::shownText(c.statusLabel), "complete");
        EXPECT_EQ(windowtest::shownText(c.widthLabel), "480");
        EXPECT_EQ(windowtest::shownText(c.heightLabel), "320");
        EXPECT_EQ(windowtest::shownText(c.countLabel), "1");

        dialog.answers.push_back((dir / "small.vmd").string());
        c.selectInputBtn->do_callback();
        c.exportBtn->do_callback();
        EXPECT_EQ(windowtest::shownText(c.statusLabel), "complete");
        EXPECT_EQ(windowtest::shownText(c.widthLabel), "320");
        EXPECT_EQ(windowtest::shownText(c.heightLabel), "200");
        EXPECT_EQ(windowtest::shownText(c.countLabel), "4");
    }
    Fl::wait(0);

    const std::string first = slurp(dir / "Showcase.swf"), second = slurp(dir / "small.swf");
    EXPECT_EQ(first.substr(0, 3), "FWS");
    EXPECT_EQ(second.substr(0, 3), "FWS");
    EXPECT_NE(first, second);
    // The first movie is the one the command line makes of the same design.
    EXPECT_GT(first.size(), second.size());
}

TEST(WindowWithTheRealExport, TheWarningsOfTheExportReachTheWindow)
{
    model::registerStreamClasses();
    const KeepFolder keep;
    // The example without its pictures: every picture is drawn as a red box, with a warning.
    const auto dir = emptyFolder("window-export-warnings");
    std::filesystem::copy_file(std::filesystem::path(VEMO_SOURCE_DIR) / "examples" / "showcase.vmd",
                               dir / "show.vmd");

    RealServices real;
    auto& [boxes, scope, manager, dialog, services] = real;
    {
        app::MainWindow window(services);
        const app::MainWindowControls& c = window.controls();
        EXPECT_FALSE(c.exportBtn->active());
        dialog.answers.push_back((dir / "show.vmd").string());
        c.selectInputBtn->do_callback();
        EXPECT_TRUE(c.exportBtn->active());
        c.exportBtn->do_callback();
        const std::string status = windowtest::shownText(c.statusLabel);
        EXPECT_EQ(status.rfind("complete, ", 0), 0u) << status;
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Export warnings");
        EXPECT_NE(boxes.shown[0].text.find("drawn as a red box"), std::string::npos) << boxes.shown[0].text;
        EXPECT_NE(status.find(" warnings"), std::string::npos);
    }
    Fl::wait(0);
    EXPECT_EQ(slurp(dir / "show.swf").substr(0, 3), "FWS");
}

} // namespace
