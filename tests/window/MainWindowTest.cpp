#include "WindowTestSupport.h"

#include "app/window/DialogFont.h"
#include "app/window/MainWindow.h"
#include "app/window/WindowWidgets.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

using windowtest::FakeExport;
using windowtest::ScriptedDialog;
using windowtest::shownText;

// What `vemo2swf --version` prints, without its line feed: the program's name and version.
std::string programVersionLine()
{
    std::string out;
    if (FILE* pipe = ::popen(VEMO_EXE " --version", "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { window = std::make_unique<app::MainWindow>(fake.services(dialog)); }
    void TearDown() override
    {
        window.reset();
        Fl::wait(0); // let the display forget the window
    }

    const app::MainWindowControls& c() const { return window->controls(); }
    void choose(const std::string& path)
    {
        dialog.answers.push_back(path);
        c().selectInputBtn->do_callback();
    }

    ScriptedDialog dialog;
    FakeExport fake;
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend boxesInForce{boxes};
    std::unique_ptr<app::MainWindow> window;
};

// What the window shows when it opens: every control with its text and state, each inside the
// window, none over another, every text whole in its box in the dialog font, each value beside or
// under its caption. (Where exactly each control stands is the window's own business.)
TEST_F(MainWindowTest, StartsShowingEveryControlWholeAndApart)
{
    // Titled with the program's own name and version, as --version prints them.
    EXPECT_EQ(programVersionLine().rfind("vemo2swf ", 0), 0u);
    EXPECT_EQ(window->label(), programVersionLine());
    EXPECT_EQ(window->color(), fl_rgb_color(192, 192, 192));
    EXPECT_EQ(window->resizable(), nullptr);
    // It fits the smallest screen the studio ran on.
    EXPECT_LE(window->w(), 640);
    EXPECT_LE(window->h(), 480);

    struct Expected {
        const char* name;
        Fl_Widget* widget;
        const char* text; // nullptr: a control without a label (a frame, a picture, a list)
        bool visible;
        bool active;
    };
    const Expected expected[] = {
        {"Label1", c().label1, "Input File (Vemo design .vmd):", true, true},
        {"inputFileLabel", c().inputFileLabel, "", true, true},
        {"selectInputBtn", c().selectInputBtn, "Change...", true, true},
        {"Label2", c().label2, "Output File - Flash (SWF):", true, true},
        {"outputFileLabel", c().outputFileLabel, "", true, true},
        {"selectOutputBtn", c().selectOutputBtn, "Change", false, true},
        {"Bevel1", c().bevel1, nullptr, true, true},
        {"Label7", c().label7, "Status:", true, true},
        {"statusLabel", c().statusLabel, "idle", true, true},
        {"playBtn", c().playBtn, "Play", true, false},
        {"exportBtn", c().exportBtn, "Export", true, false},      // until a design is chosen
        {"videoBtn", c().videoBtn, "Save Video...", true, false}, // until a movie is exported
        {"closeBtn", c().closeBtn, "Close", true, true},
        {"Label4", c().label4, "Width:", true, true},
        {"widthLabel", c().widthLabel, "<not loaded>", true, true},
        {"Label5", c().label5, "Height:", true, true},
        {"heightLabel", c().heightLabel, "<not loaded>", true, true},
        {"Label6", c().label6, "Play Count:", true, true},
        {"countLabel", c().countLabel, "<not loaded>", true, true},
        {"Label3", c().label3, "Output Type:", false, true},
        {"outputTypeList", c().outputTypeList, nullptr, false, true},
        {"Memo1", c().memo1, nullptr, true, true},
        {"Shape1", c().shape1, nullptr, true, true},
        {"Image1", c().image1, nullptr, true, true},
        {"posterBox", c().posterBox, nullptr, false, true}, // in Image1's place once a movie is made
    };
    struct Box {
        const char* name;
        int x, y, w, h;
        bool overlaps(const Box& o) const
        {
            return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
        }
        bool contains(const Box& o) const
        {
            return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
        }
    };
    std::vector<Box> shown;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.widget, nullptr);
        EXPECT_EQ(e.widget->parent(), window.get());
        EXPECT_EQ(e.widget->visible() != 0, e.visible);
        EXPECT_EQ(e.widget->active() != 0, e.active);
        if (e.text) {
            EXPECT_EQ(shownText(e.widget), e.text);
            // Readable: the dialog font at its size, and the whole text inside the control (an
            // empty label keeps the room of a space).
            EXPECT_EQ(e.widget->labelfont(), app::dialogFont());
            EXPECT_GE(e.widget->labelsize(), 11);
            fl_font(e.widget->labelfont(), e.widget->labelsize());
            int w = 0;
            int h = 0;
            fl_measure(*e.text ? e.widget->label() : " ", w, h);
            EXPECT_GE(h, 12);
            EXPECT_LE(w, e.widget->w()) << "the text is wider than its control";
            EXPECT_LE(h, e.widget->h()) << "the text is taller than its control";
        }
        if (!e.visible)
            continue;
        const Box box{e.name, e.widget->x(), e.widget->y(), e.widget->w(), e.widget->h()};
        EXPECT_GT(box.w, 0);
        EXPECT_GT(box.h, 0);
        EXPECT_TRUE((Box{"window", 0, 0, window->w(), window->h()}).contains(box)) << "outside the window";
        shown.push_back(box);
    }
    // Nothing shown covers anything else; the picture sits inside its frame.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Box& a = shown[i];
            const Box& b = shown[j];
            const bool framed = std::string(a.name) == "Shape1" && std::string(b.name) == "Image1";
            if (framed)
                EXPECT_TRUE(a.contains(b)) << "the picture leaves its frame";
            else
                EXPECT_FALSE(a.overlaps(b)) << a.name << " and " << b.name << " overlap";
        }
    // Each value is read after its caption: beside it on the same line, or under it.
    const std::pair<Fl_Widget*, Fl_Widget*> captioned[] = {
        {c().label7, c().statusLabel}, {c().label4, c().widthLabel},     {c().label5, c().heightLabel},
        {c().label6, c().countLabel},  {c().label1, c().inputFileLabel}, {c().label2, c().outputFileLabel},
    };
    for (const auto& [caption, value] : captioned) {
        SCOPED_TRACE(caption->label());
        const bool beside = value->x() >= caption->x() + caption->w() &&
                            value->y() < caption->y() + caption->h() &&
                            caption->y() < value->y() + value->h();
        const bool under = value->y() >= caption->y() + caption->h() && value->x() >= caption->x();
        EXPECT_TRUE(beside || under);
    }
    EXPECT_TRUE(c().label7->align() & FL_ALIGN_RIGHT);
    EXPECT_EQ(c().outputTypeList->size(), 2); // one entry and the list's end
    EXPECT_STREQ(c().outputTypeList->text(0), "Flash SWF format");
    EXPECT_EQ(c().outputTypeList->value(), 0);
    EXPECT_NE(c().memo1->text().find('\n'), std::string::npos) << "a two-line notice";
    EXPECT_FALSE(window->inputChosen());
    EXPECT_TRUE(window->outputChosen());
    // The manager starts with an empty design path.
    EXPECT_EQ(fake.designPaths, std::vector<std::string>{""});
}

TEST_F(MainWindowTest, TabMovesThroughTheVisibleControlsInOrder)
{
    windowtest::showAndSettle(*window);
    // Play and Export take the focus once a design file is chosen; before, Tab passes them by.
    ASSERT_TRUE(c().selectInputBtn->take_focus());
    for (const Fl_Widget* next :
         std::initializer_list<const Fl_Widget*>{c().closeBtn, c().memo1, c().selectInputBtn}) {
        windowtest::pressKey(*window, FL_Tab);
        EXPECT_EQ(Fl::focus(), next) << (Fl::focus() ? shownText(Fl::focus()) : "nothing");
    }
    choose("/tmp/Show.vmd");
    ASSERT_TRUE(c().selectInputBtn->take_focus());
    // As they are read: Play stands left of Export on the same row.
    const Fl_Widget* order[] = {c().playBtn, c().exportBtn,      c().closeBtn,
                                c().memo1,   c().selectInputBtn, c().playBtn};
    for (const Fl_Widget* next : order) {
        windowtest::pressKey(*window, FL_Tab);
        EXPECT_EQ(Fl::focus(), next) << (Fl::focus() ? shownText(Fl::focus()) : "nothing");
    }
}

TEST_F(MainWindowTest, ChoosingADesignFileSetsBothPaths)
{
    struct Case {
        const char* chosen;
        const char* output;
    };
    const Case cases[] = {
        {"/work/designs/Show.VMD", "/work/designs/Show.swf"},
        {"/home/a b/intro.vmd", "/home/a b/intro.swf"},
        {"mixed.VmD", "mixed.swf"},
        {".vmd", ".swf"},
        {"/mail@host/x.vmd", "/mail@host/x.swf"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.chosen);
        choose(k.chosen);
        EXPECT_EQ(shownText(c().inputFileLabel), k.chosen);
        EXPECT_EQ(shownText(c().outputFileLabel), k.output);
        EXPECT_EQ(window->inputText(), k.chosen);
        EXPECT_EQ(window->outputText(), k.output);
        EXPECT_TRUE(c().exportBtn->active());
        // The labels grow with the paths.
        for (const Fl_Widget* label : {c().inputFileLabel, c().outputFileLabel}) {
            fl_font(label->labelfont(), label->labelsize());
            int w = 0;
            int h = 0;
            fl_measure(label->label(), w, h);
            EXPECT_EQ(label->w(), w);
            EXPECT_GT(w, 15); // more than the space an empty label keeps
        }
    }
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_FALSE(dialog.requests.empty());
    const app::FileDialogRequest& r = dialog.requests.front();
    EXPECT_EQ(r.kind, app::FileDialogRequest::Kind::Open);
    EXPECT_EQ(r.filterName, "Vemo Movie Files");
    EXPECT_EQ(r.pattern, "*.[Vv][Mm][Dd]");
}

// Play: the address stays in the window while the movie plays, said in the status too, with or
// without a browser that opened it; a failure is a box and a failed status.
TEST_F(MainWindowTest, PlayWaitsForADesignThenShowsWhereItPlays)
{
    EXPECT_FALSE(c().playBtn->active());
    choose("/tmp/show.vmd");
    ASSERT_TRUE(c().playBtn->active());
    const std::string url = "http://127.0.0.1:4321/show.html";

    struct Case {
        bool browser;
        const char* status;
        const char* said;
    };
    const Case cases[] = {
        {true, "playing in the browser", "The movie plays at"},
        {false, "playing, no browser opened", "No browser could be opened"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.status);
        fake.browser = k.browser;
        fake.opened.clear();
        c().playBtn->do_callback();
        EXPECT_EQ(fake.opened, std::vector<std::string>{url});
        EXPECT_EQ(shownText(c().statusLabel), k.status);
        const std::string& memo = c().memo1->text();
        EXPECT_NE(memo.find(k.said), std::string::npos) << memo;
        EXPECT_NE(memo.find(url), std::string::npos) << memo;
        EXPECT_TRUE(boxes.shown.empty()) << "the window says it, no box";
    }
    EXPECT_EQ(fake.plays, (std::vector<std::string>{"/tmp/show.vmd", "/tmp/show.vmd"}));
    // Each status stays clear of the buttons on its row.
    EXPECT_LT(c().statusLabel->x() + c().statusLabel->w(), c().playBtn->x());

    // Another design chosen: the address of the previous one is no longer shown.
    choose("/tmp/other.vmd");
    EXPECT_EQ(c().memo1->text(), app::MainWindow::kNotice);

    fake.playFailure = "cannot write the movie";
    c().playBtn->do_callback();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Play failed");
    EXPECT_NE(boxes.shown[0].text.find("cannot write the movie"), std::string::npos);
    EXPECT_EQ(shownText(c().statusLabel), "failed");
    EXPECT_EQ(window->w(), app::MainWindow::kClientWidth) << "the window keeps its size";
}

TEST_F(MainWindowTest, AWrongExtensionIsRefusedAndTheDialogShownAgain)
{
    dialog.answers = {"/tmp/notes.txt", "vmd", "/tmp/show.vmx", "/tmp/Show.vmd"};
    c().selectInputBtn->do_callback();
    EXPECT_EQ(dialog.requests.size(), 4u);
    ASSERT_EQ(boxes.shown.size(), 3u);
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.text, "File must have a .vmd extension");
        EXPECT_EQ(box.caption, "Incorrect Extension");
        EXPECT_EQ(box.style.buttons, platform::MbButtons::Ok);
    }
    EXPECT_EQ(shownText(c().inputFileLabel), "/tmp/Show.vmd");
    EXPECT_EQ(shownText(c().outputFileLabel), "/tmp/Show.swf");
}

TEST_F(MainWindowTest, CancellingTheDialogChangesNothing)
{
    choose("/tmp/first.vmd");
    fake.production = app::ProductionInfo{320, 200, 1};
    c().exportBtn->do_callback();
    ASSERT_EQ(shownText(c().statusLabel), "complete");

    // Cancelled at once, and cancelled after a refused name.
    const std::deque<std::optional<std::string>> attempts[] = {{std::nullopt}, {"x.txt", std::nullopt}};
    for (const auto& answers : attempts) {
        dialog.answers = answers;
        c().selectInputBtn->do_callback();
        EXPECT_EQ(shownText(c().inputFileLabel), "/tmp/first.vmd");
        EXPECT_EQ(shownText(c().outputFileLabel), "/tmp/first.swf");
        EXPECT_EQ(shownText(c().statusLabel), "complete");
        EXPECT_TRUE(dialog.answers.empty());
    }
    // The same file chosen again: its results stay. Another file: the status is idle again.
    choose("/tmp/first.vmd");
    EXPECT_EQ(shownText(c().widthLabel), "320");
    choose("/tmp/second.vmd");
    EXPECT_EQ(shownText(c().statusLabel), "idle");
}

TEST_F(MainWindowTest, ExportShowsTheProductionsSize)
{
    struct Case {
        app::ProductionInfo production;
        const char* width;
        const char* height;
        const char* count;
    };
    const Case cases[] = {
        {{640, 480, 3}, "640", "480", "3"},
        {{-32768, 32767, 255}, "-32768", "32767", "255"},
        {{0, -1, 0}, "0", "-1", "0"},
    };
    choose("/tmp/Show.vmd");
    for (const Case& k : cases) {
        fake.production = k.production;
        c().exportBtn->do_callback();
        EXPECT_EQ(shownText(c().statusLabel), "complete");
        EXPECT_EQ(shownText(c().widthLabel), k.width);
        EXPECT_EQ(shownText(c().heightLabel), k.height);
        EXPECT_EQ(shownText(c().countLabel), k.count);
    }
    ASSERT_EQ(fake.runs.size(), 3u);
    EXPECT_EQ(fake.runs[0], std::make_pair(std::string("/tmp/Show.vmd"), std::string("/tmp/Show.swf")));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindowTest, TheWarningsOfAnExportAreShownInTheWindow)
{
    choose("/tmp/Show.vmd");
    fake.production = app::ProductionInfo{640, 480, 1};
    struct Case {
        std::vector<std::string> warnings;
        std::string status;
    };
    const Case cases[] = {
        {{"images/a.gif: not a GIF file; drawn as a red box"}, "complete, 1 warning"},
        {{"images/a.gif: not a GIF file; drawn as a red box",
          "font \"Caf\xC3\xA9\" is not installed; using \"DejaVu Sans\"",
          "font \"Arial\" has no glyph for: \xE2\x82\xAC"},
         "complete, 3 warnings"},
        {{}, "complete"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.status);
        boxes.shown.clear();
        fake.warnings = k.warnings;
        c().exportBtn->do_callback();
        EXPECT_EQ(shownText(c().statusLabel), k.status);
        if (k.warnings.empty()) {
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        const auto& box = boxes.shown[0];
        EXPECT_EQ(box.caption, "Export warnings");
        EXPECT_EQ(box.style.icon, platform::MbIcon::Warning);
        // Every warning, in the box's own code page.
        const std::string text = platform::cp1252ToUtf8(box.text);
        for (const std::string& w : k.warnings)
            EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
    }
}

TEST_F(MainWindowTest, ALongListOfWarningsIsCutAndSaysWhereTheRestIs)
{
    choose("/tmp/Show.vmd");
    fake.production = app::ProductionInfo{640, 480, 1};
    for (int i = 1; i <= 40; ++i)
        fake.warnings.push_back("warning number " + std::to_string(i) + ".");
    c().exportBtn->do_callback();
    EXPECT_EQ(shownText(c().statusLabel), "complete, 40 warnings");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("warning number 15."), std::string::npos);
    EXPECT_EQ(boxes.shown[0].text.find("warning number 16."), std::string::npos);
    EXPECT_NE(boxes.shown[0].text.find("25 more"), std::string::npos);
}

TEST_F(MainWindowTest, StatusReadsProcessingOnScreenWhileTheRunBlocks)
{
    windowtest::showAndSettle(*window);
    const int statusX = c().statusLabel->x();
    const int statusY = c().statusLabel->y();
    // The rightmost column of ink in the status area, read back from the display.
    auto inkRight = [&] {
        const windowtest::Pixels p = windowtest::readWindow(*window, statusX, statusY, 120, 13);
        int right = -1;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (!p.rgb.empty() && p.at(x, y) != 0xC0C0C0 && x > right)
                    right = x;
        return right;
    };
    const int idleRight = inkRight();
    int duringRight = -1;
    std::string duringText;
    fake.duringRun = [&] {
        duringText = shownText(c().statusLabel);
        duringRight = inkRight();
    };
    c().exportBtn->do_callback();
    EXPECT_EQ(duringText, "processing...");
    EXPECT_GT(idleRight, 5);
    EXPECT_GT(duringRight, idleRight + 20) << "the wider word is on the screen";
    EXPECT_EQ(shownText(c().statusLabel), "failed") << "no design was loaded";
}

// Width, Height and Play Count belong to the design chosen: another design shows none of the
// previous one's, and an export that failed says so in the status.
TEST_F(MainWindowTest, TheValuesShownAreTheChosenDesignsAndAFailureIsSaid)
{
    using Kind = model::LoadFailure::Kind;
    struct Case {
        const char* design;
        std::optional<app::ProductionInfo> production; // none: the design did not load
        std::optional<Kind> failure;
        const char* status;
        const char* width;
        const char* height;
        const char* count;
    };
    const Case cases[] = {
        {"/tmp/good.vmd", app::ProductionInfo{550, 400, 2}, {}, "complete", "550", "400", "2"},
        {"/tmp/small.vmd", app::ProductionInfo{320, 200, 1}, {}, "complete", "320", "200", "1"},
        {"/tmp/broken.vmd", {}, Kind::Corrupted, "failed", "<not loaded>", "<not loaded>", "<not loaded>"},
        {"/tmp/good.vmd", app::ProductionInfo{550, 400, 2}, {}, "complete", "550", "400", "2"},
        {"/tmp/missing.vmd", {}, Kind::CannotOpen, "failed", "<not loaded>", "<not loaded>", "<not loaded>"},
        // Declining to open an older format is the user's choice, not a failure.
        {"/tmp/old.vmd", {}, Kind::Cancelled, "idle", "<not loaded>", "<not loaded>", "<not loaded>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.design);
        choose(k.design);
        for (const Fl_Box* value : {c().widthLabel, c().heightLabel, c().countLabel})
            EXPECT_EQ(shownText(value), "<not loaded>") << "chosen, not yet exported";
        fake.production = k.production;
        fake.loadFailure = k.failure;
        c().exportBtn->do_callback();
        EXPECT_EQ(shownText(c().statusLabel), k.status);
        EXPECT_EQ(shownText(c().widthLabel), k.width);
        EXPECT_EQ(shownText(c().heightLabel), k.height);
        EXPECT_EQ(shownText(c().countLabel), k.count);
    }
}

TEST_F(MainWindowTest, AFailedRunIsReportedAndTheStatusSaysFailed)
{
    struct Case {
        std::function<void()> fail;
        std::string expectedText;
    };
    const Case cases[] = {
        {[] { throw std::runtime_error("Cannot write /tmp/out.swf"); },
         "Export to SWF failed:\n\nCannot write /tmp/out.swf"},
        {[] { throw 42; }, "Export to SWF failed due to an unknown reason."},
    };
    choose("/tmp/Show.vmd");
    for (const Case& k : cases) {
        boxes.shown.clear();
        fake.production = app::ProductionInfo{1, 2, 3};
        fake.duringRun = k.fail;
        c().exportBtn->do_callback();
        EXPECT_EQ(shownText(c().statusLabel), "failed");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Export failed");
        EXPECT_EQ(boxes.shown[0].text, k.expectedText);
        EXPECT_EQ(boxes.shown[0].style.icon, platform::MbIcon::Error);
        EXPECT_EQ(shownText(c().widthLabel), "<not loaded>");
    }
    // The window is still usable afterwards.
    fake.duringRun = nullptr;
    c().exportBtn->do_callback();
    EXPECT_EQ(shownText(c().statusLabel), "complete");
}

TEST_F(MainWindowTest, ExportBeforeChoosingAFileRunsWithEmptyPaths)
{
    c().exportBtn->do_callback();
    ASSERT_EQ(fake.runs.size(), 1u);
    EXPECT_EQ(fake.runs[0], std::make_pair(std::string(), std::string()));
    EXPECT_EQ(shownText(c().statusLabel), "failed");
}

TEST_F(MainWindowTest, TwoExportsInARowUseTheirOwnFiles)
{
    fake.production = app::ProductionInfo{100, 100, 1};
    choose("/work/a/intro.vmd");
    c().exportBtn->do_callback();
    choose("/work/b/Finale.VMD");
    c().exportBtn->do_callback();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/work/a/intro.vmd", "/work/a/intro.swf"},
        {"/work/b/Finale.VMD", "/work/b/Finale.swf"},
    };
    EXPECT_EQ(fake.runs, expected);
}

TEST_F(MainWindowTest, TheHiddenOutputControlsKeepTheirBehaviour)
{
    choose("/tmp/Show.vmd");
    dialog.answers = {"/tmp/elsewhere.swf", "/tmp/again.swf"};
    c().selectOutputBtn->do_callback();
    EXPECT_EQ(shownText(c().outputFileLabel), "/tmp/elsewhere.swf");
    EXPECT_TRUE(window->outputChosen());
    c().selectOutputBtn->do_callback();
    ASSERT_EQ(dialog.requests.size(), 3u);
    const app::FileDialogRequest& save = dialog.requests[1];
    EXPECT_EQ(save.kind, app::FileDialogRequest::Kind::Save);
    EXPECT_EQ(save.filterName, "Flash File (SWF)");
    EXPECT_EQ(save.pattern, "*.swf");
    EXPECT_EQ(save.defaultExtension, "swf");
    EXPECT_EQ(save.fileName, "");
    EXPECT_EQ(dialog.requests[2].fileName, "/tmp/elsewhere.swf");

    // Another output type forgets the output file until one is chosen again.
    c().outputTypeList->do_callback();
    EXPECT_FALSE(window->outputChosen());
    EXPECT_FALSE(c().exportBtn->active());
    EXPECT_EQ(shownText(c().outputFileLabel), "<none>");
    dialog.answers = {std::nullopt};
    c().selectOutputBtn->do_callback();
    EXPECT_EQ(dialog.requests.back().fileName, "");
    EXPECT_FALSE(c().exportBtn->active());
    // A design file chosen meanwhile does not enable Export without an output file.
    choose("/tmp/Other.vmd");
    EXPECT_FALSE(c().exportBtn->active());
    dialog.answers = {"/tmp/final.swf"};
    c().selectOutputBtn->do_callback();
    EXPECT_TRUE(c().exportBtn->active());
    EXPECT_EQ(shownText(c().outputFileLabel), "/tmp/final.swf");
}

TEST_F(MainWindowTest, RealClicksReachTheButtons)
{
    windowtest::showAndSettle(*window);
    dialog.answers = {"/tmp/Clicked.vmd"};
    windowtest::clickInWindow(*window, 464 + 37, 8 + 12);
    EXPECT_TRUE(windowtest::pumpUntil([&] { return window->inputText() == "/tmp/Clicked.vmd"; }));

    fake.production = app::ProductionInfo{800, 600, 9};
    windowtest::clickInWindow(*window, 464 + 37, 104 + 12);
    EXPECT_TRUE(windowtest::pumpUntil([&] { return !fake.runs.empty(); }));
    EXPECT_EQ(shownText(c().widthLabel), "800");

    // A click on the hidden Change button's place does nothing.
    windowtest::clickInWindow(*window, 368 + 25, 124 + 10);
    windowtest::pumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(dialog.requests.size(), 1u);

    windowtest::clickInWindow(*window, 464 + 37, 136 + 12);
    EXPECT_TRUE(windowtest::pumpUntil([&] { return !window->shown(); }));
}

// After an export the movie's poster takes the emblem's place and its video can be saved; another
// design, a failed export or a poster that cannot be drawn each show what is true of them.
TEST_F(MainWindowTest, TheMoviesPosterShowsAfterItsExportAndItsVideoCanBeSaved)
{
    fake.pictures = true;
    fake.status = [this] { return shownText(c().statusLabel); };
    window = std::make_unique<app::MainWindow>(fake.services(dialog));
    choose("/tmp/Show.vmd");
    EXPECT_TRUE(c().image1->visible());
    EXPECT_FALSE(c().posterBox->visible());
    EXPECT_FALSE(c().videoBtn->active());

    fake.production = app::ProductionInfo{480, 320, 1};
    c().exportBtn->do_callback();
    EXPECT_EQ(fake.posters, std::vector<std::string>{"/tmp/Show.swf"});
    EXPECT_TRUE(c().posterBox->visible());
    EXPECT_FALSE(c().image1->visible());
    EXPECT_TRUE(c().posterBox->hasPicture());
    EXPECT_TRUE(c().videoBtn->active());
    EXPECT_EQ(window->movieText(), "/tmp/Show.swf");
    // On screen: the picture (121 x 60, four quarters) centred in the box, white above and below.
    windowtest::showAndSettle(*window);
    const windowtest::Pixels shot = windowtest::readWindow(*window, 0, 0, window->w(), window->h());
    const int left = 408, top = 216 + (121 - 60) / 2;
    EXPECT_EQ(shot.at(left + 20, top + 10), 0x0028B4u) << "top left quarter";
    EXPECT_EQ(shot.at(left + 100, top + 10), 0xFF2814u) << "top right quarter";
    EXPECT_EQ(shot.at(left + 20, top + 50), 0x00C814u) << "bottom left quarter";
    EXPECT_EQ(shot.at(left + 100, top + 50), 0xFFC8B4u) << "bottom right quarter";
    EXPECT_EQ(shot.at(left + 60, 220), 0xFFFFFFu) << "above the picture";

    // Save Video: a name that is not a video's is refused and asked again; the progress shows.
    dialog.answers = {"/tmp/show.avi", "/tmp/show.webm"};
    c().videoBtn->do_callback();
    ASSERT_EQ(dialog.requests.size(), 3u);
    EXPECT_EQ(dialog.requests[1].kind, app::FileDialogRequest::Kind::Save);
    EXPECT_EQ(dialog.requests[1].fileName, "/tmp/Show.mp4");
    EXPECT_EQ(dialog.requests[1].defaultExtension, "mp4");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Incorrect Extension");
    EXPECT_EQ(fake.videos,
              (std::vector<std::pair<std::string, std::string>>{{"/tmp/Show.swf", "/tmp/show.webm"}}));
    ASSERT_EQ(fake.videoStatuses.size(), 10u);
    EXPECT_EQ(fake.videoStatuses[4], "saving video: frame 5 of at most 10");
    EXPECT_EQ(fake.videoStatuses[9], "saving video: frame 10 of at most 10");
    EXPECT_EQ(shownText(c().statusLabel), "video saved");
    EXPECT_EQ(c().memo1->text(), "wrote '/tmp/show.webm': 10 frames");
    for (const Fl_Widget* w : {c().selectInputBtn, c().playBtn, c().exportBtn, c().videoBtn})
        EXPECT_TRUE(w->active()) << shownText(w);

    // Cancelling the dialog saves nothing; a failure says why.
    c().videoBtn->do_callback();
    EXPECT_EQ(fake.videos.size(), 1u);
    fake.videoFailure = "the disk is full";
    dialog.answers = {"/tmp/again.MP4"};
    c().videoBtn->do_callback();
    EXPECT_EQ(fake.videos.size(), 2u);
    EXPECT_EQ(shownText(c().statusLabel), "failed");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].caption, "Video failed");
    EXPECT_NE(boxes.shown[1].text.find("the disk is full"), std::string::npos) << boxes.shown[1].text;
    EXPECT_TRUE(c().videoBtn->active());

    // Another design's movie is not made yet: the emblem again, no video.
    choose("/tmp/Other.vmd");
    EXPECT_TRUE(c().image1->visible());
    EXPECT_FALSE(c().posterBox->visible());
    EXPECT_FALSE(c().videoBtn->active());
    // A failed export: no picture.
    fake.production.reset();
    c().exportBtn->do_callback();
    EXPECT_TRUE(c().posterBox->visible());
    EXPECT_FALSE(c().posterBox->hasPicture());
    EXPECT_EQ(c().posterBox->text(), "no picture");
    EXPECT_FALSE(c().videoBtn->active());
    // A movie whose poster cannot be drawn was still written: it says why, and its video can be saved.
    fake.production = app::ProductionInfo{480, 320, 1};
    fake.posterFailure = "not a Flash movie";
    c().exportBtn->do_callback();
    EXPECT_EQ(c().posterBox->text(), "no picture: not a Flash movie");
    EXPECT_TRUE(c().videoBtn->active());
}

TEST_F(MainWindowTest, ScreenshotShowsThePictureAndTheControls)
{
    choose("/tmp/Show.vmd");
    fake.production = app::ProductionInfo{640, 480, 1};
    c().exportBtn->do_callback();
    windowtest::showAndSettle(*window);
    const windowtest::Pixels shot = windowtest::readWindow(*window, 0, 0, window->w(), window->h());
    ASSERT_EQ(shot.rgb.size(), static_cast<std::size_t>(window->w() * window->h() * 3));
    windowtest::writePng(shot, VEMO_BINARY_DIR "/window-screenshot.png");

    auto colorsIn = [&](int x0, int y0, int w, int h) {
        std::set<std::uint32_t> colors;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                colors.insert(shot.at(x, y));
        return colors.size();
    };
    EXPECT_GE(colorsIn(408, 216, 121, 121), 8u) << "the picture";
    EXPECT_GE(colorsIn(464, 8, 75, 153), 3u) << "the buttons";
    EXPECT_GE(colorsIn(11, 8, 300, 190), 2u) << "the labels";
    EXPECT_GE(colorsIn(16, 216, 361, 73), 3u) << "the notice";

    // Text stands where its label is placed: the first ink of "Input File" and of "Status:".
    auto firstInk = [&](int x0, int y0, int h) {
        for (int x = x0 - 4; x < x0 + 20; ++x)
            for (int y = y0; y < y0 + h; ++y)
                if (shot.at(x, y) != 0xC0C0C0u)
                    return x;
        return -1;
    };
    EXPECT_NEAR(firstInk(18, 8, 13), 18.5, 0.5);
    EXPECT_NEAR(firstInk(32, 112, 13), 32.5, 0.5);

    // The dialog face, the frame around the picture, and the rule's two lines.
    EXPECT_EQ(shot.at(300, 40), 0xC0C0C0u);
    EXPECT_EQ(shot.at(401, 209), 0x000000u);
    EXPECT_EQ(shot.at(405, 300), 0xFFFFFFu);
    EXPECT_EQ(shot.at(100, 102), 0x808080u);
    EXPECT_EQ(shot.at(100, 103), 0xFFFFFFu);
}

} // namespace
