// The window with the program's own production manager and export run: real design files in, real
// movies out.
#include "WindowTestSupport.h"

#include "app/WindowPictures.h"
#include "app/window/MainWindow.h"
#include "app/window/WindowWidgets.h"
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

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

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
// dialog scripted; with the real posters and videos when asked.
struct RealServices {
    explicit RealServices(bool pictures = false)
        : services(withDialog(app::windowServices(manager), dialog, pictures))
    {
    }
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scope{boxes};
    swf::SwfProductionManager manager;
    windowtest::ScriptedDialog dialog;
    app::WindowServices services;

    static app::WindowServices withDialog(app::WindowServices s, windowtest::ScriptedDialog& d, bool pictures)
    {
        s.fileDialog = d.hook();
        if (pictures)
            app::addPictureServices(s);
        return s;
    }
};

// What ffprobe (Debian package ffmpeg) says of a video's first stream: "codec_name=h264\nwidth=320\n...".
std::string probe(const std::filesystem::path& video)
{
    std::string out;
    const std::string command =
        "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height "
        "-of default=noprint_wrappers=1 '" +
        video.string() + "' 2>&1";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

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

// The poster drawn by the renderer shows in the window after each export, and Save Video... writes
// a video that ffprobe reads, or says why it could not.
TEST(WindowWithTheRealExport, ShowsTheMoviesPosterAndSavesItsVideo)
{
    model::registerStreamClasses();
    const KeepFolder keep;
    const auto dir = emptyFolder("window-poster-video");
    std::filesystem::copy_file(std::filesystem::path(VEMO_SOURCE_DIR) / "examples" / "showcase.vmd",
                               dir / "Showcase.vmd");
    std::filesystem::copy(std::filesystem::path(VEMO_SOURCE_DIR) / "examples" / "images", dir / "images");
    saveSmallDesign(dir / "small.vmd");

    RealServices real(true);
    {
        app::MainWindow window(real.services);
        const app::MainWindowControls& c = window.controls();
        real.dialog.answers.push_back((dir / "Showcase.vmd").string());
        c.selectInputBtn->do_callback();
        c.exportBtn->do_callback();
        ASSERT_EQ(windowtest::shownText(c.statusLabel), "complete");
        ASSERT_TRUE(c.posterBox->visible());
        ASSERT_TRUE(c.posterBox->hasPicture()) << c.posterBox->text();
        // On screen: the example's poster, 121 x 81 in the box, many colors and the band along its
        // bottom (dark blue).
        windowtest::showAndSettle(window);
        const windowtest::Pixels shot = windowtest::readWindow(window, 408, 216, 121, 121);
        std::set<std::uint32_t> colors;
        for (int y = 20; y < 101; ++y)
            for (int x = 0; x < 121; ++x)
                colors.insert(shot.at(x, y));
        EXPECT_GE(colors.size(), 20u) << "a picture, not a blank box";
        EXPECT_EQ(shot.at(60, 5), 0xFFFFFFu) << "white above the picture";
        const std::uint32_t band = shot.at(60, 96);
        EXPECT_LT(band & 0xFF0000u, 0x600000u) << std::hex << band;
        EXPECT_GT(band & 0xFFu, 0x50u) << std::hex << band;

        // The small design: its poster replaces the example's, and its video is saved.
        real.dialog.answers.push_back((dir / "small.vmd").string());
        c.selectInputBtn->do_callback();
        EXPECT_FALSE(c.posterBox->visible());
        EXPECT_FALSE(c.videoBtn->active());
        c.exportBtn->do_callback();
        ASSERT_TRUE(c.posterBox->hasPicture());
        ASSERT_TRUE(c.videoBtn->active());
        real.dialog.answers.push_back((dir / "small.mp4").string());
        c.videoBtn->do_callback();
        EXPECT_EQ(windowtest::shownText(c.statusLabel), "video saved") << c.memo1->text();
        EXPECT_NE(c.memo1->text().find("320 x 200 pixels"), std::string::npos) << c.memo1->text();
        const std::string probed = probe(dir / "small.mp4");
        EXPECT_NE(probed.find("codec_name=h264\n"), std::string::npos) << probed;
        EXPECT_NE(probed.find("width=320\n"), std::string::npos) << probed;
        EXPECT_NE(probed.find("height=200\n"), std::string::npos) << probed;

        // A video that cannot be written is a failure that says why, and leaves nothing.
        real.dialog.answers.push_back((dir / "no such folder" / "x.webm").string());
        c.videoBtn->do_callback();
        EXPECT_EQ(windowtest::shownText(c.statusLabel), "failed");
        ASSERT_FALSE(real.boxes.shown.empty());
        EXPECT_EQ(real.boxes.shown.back().caption, "Video failed");
        EXPECT_NE(real.boxes.shown.back().text.find("no such folder"), std::string::npos)
            << real.boxes.shown.back().text;
        EXPECT_FALSE(std::filesystem::exists(dir / "no such folder"));
    }
    Fl::wait(0);
}

} // namespace
