#include "app/window/MainWindow.h"

#include "app/window/DialogFont.h"
#include "app/window/FltkLabel.h"
#include "app/window/WindowWidgets.h"
#include "platform/MessageBox.h"
#include "platform/Program.h"
#include "platform/SystemColors.h"
#include "platform/Text.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

namespace {

constexpr Fl_Fontsize kFontSize = app::kDialogFontSize;
constexpr int kButtonFace = 15;

const char* const kNone = "<none>";
const char* const kNotLoaded = "<not loaded>";
const char* const kIdle = "idle";
const char* const kProcessing = "processing...";
const char* const kComplete = "complete";
const char* const kFailed = "failed"; // the box shown with it says why
const char* const kPlaying = "playing in the browser";
const char* const kPlayingWithoutBrowser = "playing, no browser opened";
const char* const kSavingVideo = "saving video...";
const char* const kVideoSaved = "video saved";
const char* const kNoPicture = "no picture";

// How often the progress of a video is shown, in frames (each showing lets the window repaint).
constexpr std::uint64_t kVideoProgressEvery = 5;

Fl_Color faceColor()
{
    const platform::ColorRef c = platform::sysColor(kButtonFace);
    return fl_rgb_color(platform::redOf(c), platform::greenOf(c), platform::blueOf(c));
}

void styleText(Fl_Widget* w)
{
    w->labelfont(app::dialogFont());
    w->labelsize(kFontSize);
}

Fl_Button* addButton(int x, int y, int w, int h, const char* text)
{
    auto* b = new Fl_Button(x, y, w, h, text); // owned by the window
    b->color(faceColor());
    styleText(b);
    return b;
}

// The name's last four characters, in any case: a file named ".vmd" is taken too, as the classic
// desktop did.
bool hasDesignExtension(const std::string& name)
{
    return name.size() >= 4 &&
           platform::equalsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".vmd");
}

// A video file's name: .mp4 or .webm, in any case.
bool hasVideoExtension(const std::string& name)
{
    const auto endsWith = [&name](std::string_view extension) {
        return name.size() > extension.size() &&
               platform::equalsIgnoreCase(std::string_view(name).substr(name.size() - extension.size()),
                                          extension);
    };
    return endsWith(".mp4") || endsWith(".webm");
}

// The status after an export: "complete", or "complete, 3 warnings".
std::string completeText(std::size_t warnings)
{
    if (warnings == 0)
        return kComplete;
    return std::string(kComplete) + ", " + std::to_string(warnings) +
           (warnings == 1 ? " warning" : " warnings");
}

// The warnings of an export as the text of one box; a long list is cut, and says where the rest is.
std::string warningsText(const std::vector<std::string>& warnings)
{
    constexpr std::size_t kShown = 15;
    std::string text = "The movie was written, with " + std::to_string(warnings.size()) +
                       (warnings.size() == 1 ? " warning:\n" : " warnings:\n");
    for (std::size_t i = 0; i < warnings.size() && i < kShown; ++i)
        text += "\n- " + warnings[i];
    if (warnings.size() > kShown)
        text += "\n\n... and " + std::to_string(warnings.size() - kShown) +
                " more, all of them on standard error.";
    // A box shows Windows-1252 bytes; what that code page lacks becomes "?".
    return platform::utf8ToCp1252(text);
}

std::string formatShort(std::int16_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%hd", value);
    return text;
}

} // namespace

MainWindow::MainWindow(WindowServices services)
    : Fl_Double_Window(kClientWidth, kClientHeight), services_(std::move(services))
{
    copy_label(platform::programNameAndVersion().c_str());
    build();
    initialise();
}

MainWindow::~MainWindow() = default;

void MainWindow::build()
{
    color(faceColor());
    styleText(this);
    size_range(kClientWidth, kClientHeight, kClientWidth, kClientHeight);
    position(Fl::x() + (Fl::w() - kClientWidth) / 2, Fl::y() + (Fl::h() - kClientHeight) / 2);

    auto addLabel = [this](int x, int y, const char* text, Fl_Align align) {
        auto* label = new app::TextLabel(x, y, 1, 1); // owned by the window
        label->box(FL_FLAT_BOX);
        label->color(faceColor());
        label->align(align | FL_ALIGN_INSIDE);
        styleText(label);
        setLabelText(label, text);
        return label;
    };

    // Children draw in the order they are added, and take the keyboard focus in that order too: the
    // picture goes first, then the labels, then the controls in their tab order.
    c_.shape1 = new FramedShape(400, 208, 137, 137, 5);
    c_.image1 = new Emblem(408, 216, MainWindow::kPosterSide, MainWindow::kPosterSide);
    // The poster takes the emblem's place once a movie has been exported.
    c_.posterBox = new PosterBox(408, 216, MainWindow::kPosterSide, MainWindow::kPosterSide);
    styleText(c_.posterBox);
    c_.posterBox->hide();
    c_.bevel1 = new BevelLine(8, 97, 417, 7);

    c_.label1 = addLabel(18, 8, "Input File (Vemo design .vmd):", FL_ALIGN_LEFT);
    c_.inputFileLabel = addLabel(40, 32, kNone, FL_ALIGN_LEFT);
    c_.label2 = addLabel(18, 56, "Output File - Flash (SWF):", FL_ALIGN_LEFT);
    c_.outputFileLabel = addLabel(40, 80, kNone, FL_ALIGN_LEFT);
    c_.label7 = addLabel(32, 112, "Status:", FL_ALIGN_RIGHT);
    c_.statusLabel = addLabel(80, 112, kIdle, FL_ALIGN_LEFT);
    c_.label4 = addLabel(34, 136, "Width:", FL_ALIGN_LEFT);
    c_.widthLabel = addLabel(80, 136, kNotLoaded, FL_ALIGN_LEFT);
    c_.label5 = addLabel(31, 160, "Height:", FL_ALIGN_LEFT);
    c_.heightLabel = addLabel(80, 160, kNotLoaded, FL_ALIGN_LEFT);
    c_.label6 = addLabel(11, 184, "Play Count:", FL_ALIGN_LEFT);
    c_.countLabel = addLabel(80, 184, kNotLoaded, FL_ALIGN_LEFT);
    c_.label3 = addLabel(130, 176, "Output Type:", FL_ALIGN_LEFT);
    c_.label3->hide();

    c_.outputTypeList = new Fl_Choice(232, 180, 297, 21); // owned by the window
    c_.outputTypeList->color(FL_WHITE);
    styleText(c_.outputTypeList);
    c_.outputTypeList->textfont(app::dialogFont());
    c_.outputTypeList->textsize(kFontSize);
    c_.outputTypeList->add("Flash SWF format");
    c_.outputTypeList->hide();
    c_.outputTypeList->callback([](Fl_Widget*, void* w) { static_cast<MainWindow*>(w)->outputTypeChanged(); },
                                this);

    c_.selectInputBtn = addButton(464, 8, 75, 25, "Change...");
    c_.selectInputBtn->callback([](Fl_Widget*, void* w) { static_cast<MainWindow*>(w)->changeInput(); },
                                this);

    c_.selectOutputBtn = addButton(368, 124, 51, 21, "Change");
    c_.selectOutputBtn->hide();
    c_.selectOutputBtn->callback([](Fl_Widget*, void* w) { static_cast<MainWindow*>(w)->changeOutput(); },
                                 this);

    // Left of Export, on its row: the two things to do with the chosen design.
    c_.playBtn = addButton(384, 104, 75, 25, "Play");
    c_.playBtn->deactivate();
    c_.playBtn->callback([](Fl_Widget*, void* w) { static_cast<MainWindow*>(w)->playDesign(); }, this);

    c_.exportBtn = addButton(464, 104, 75, 25, "Export");
    c_.exportBtn->deactivate();
    c_.exportBtn->callback([](Fl_Widget*, void* w) { static_cast<MainWindow*>(w)->exportDesign(); }, this);

    // Left of Close: a video of the movie exported last.
    c_.videoBtn = addButton(376, 136, 83, 25, "Save Video...");
    c_.videoBtn->deactivate();
    c_.videoBtn->callback([](Fl_Widget*, void* w) { static_cast<MainWindow*>(w)->saveVideo(); }, this);

    c_.closeBtn = addButton(464, 136, 75, 25, "Close");
    c_.closeBtn->callback([](Fl_Widget*, void* w) { static_cast<MainWindow*>(w)->hide(); }, this);

    c_.memo1 = new NoticeMemo(16, 216, 361, 73, kNotice); // owned by the window
    styleText(c_.memo1);

    end();

    // The close box closes the window; Escape, which the toolkit would treat the same, does not.
    callback([](Fl_Widget* w, void*) {
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
            return;
        w->hide();
    });
}

void MainWindow::initialise()
{
    c_.outputTypeList->value(0);
    // Nothing can be exported before a design file is chosen.
    inputChosen_ = false;
    outputChosen_ = true;
    if (services_.setDesignPath)
        services_.setDesignPath("");
    inputText_.clear();
    outputText_.clear();
    setLabelText(c_.inputFileLabel, inputText_);
    setLabelText(c_.outputFileLabel, outputText_);
    c_.exportBtn->deactivate();
    c_.playBtn->deactivate();
    c_.videoBtn->deactivate();
    movieText_.clear();
}

std::optional<std::string> MainWindow::showDialog(const FileDialogRequest& request)
{
    return services_.fileDialog ? services_.fileDialog(request) : nativeFileDialog(request);
}

void MainWindow::changeInput()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.filterName = "Vemo Movie Files";
    request.pattern = "*.[Vv][Mm][Dd]"; // Show.VMD too, as the extension check accepts it
    request.defaultExtension = "vmx";

    std::optional<std::string> chosen;
    for (;;) {
        chosen = showDialog(request);
        if (!chosen)
            return;
        if (hasDesignExtension(*chosen))
            break;
        platform::messageBox("File must have a .vmd extension", "Incorrect Extension",
                             platform::MessageBoxStyle{}); // no icon, an OK button
    }

    setLabelText(c_.statusLabel, kIdle);
    if (*chosen != inputText_)
        showDesignChosen();
    inputText_ = *chosen;
    setLabelText(c_.inputFileLabel, inputText_);
    inputChosen_ = true;
    if (services_.play)
        c_.playBtn->activate();
    if (outputChosen_)
        c_.exportBtn->activate();
    else
        c_.exportBtn->deactivate();

    // The movie goes next to the design file, under the same name.
    outputText_ = inputText_.substr(0, inputText_.size() - 4) + ".swf";
    setLabelText(c_.outputFileLabel, outputText_);
}

void MainWindow::changeOutput()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    if (c_.outputTypeList->value() == 0) {
        request.filterName = "Flash File (SWF)";
        request.pattern = "*.swf";
        request.defaultExtension = "swf";
    }
    request.fileName = saveFileName_;
    const std::optional<std::string> chosen = showDialog(request);
    if (!chosen)
        return;
    saveFileName_ = *chosen;
    outputText_ = *chosen;
    setLabelText(c_.outputFileLabel, outputText_);
    outputChosen_ = true;
    if (inputChosen_)
        c_.exportBtn->activate();
    else
        c_.exportBtn->deactivate();
}

void MainWindow::outputTypeChanged()
{
    c_.exportBtn->deactivate();
    outputChosen_ = false;
    outputText_ = kNone;
    setLabelText(c_.outputFileLabel, outputText_);
    saveFileName_.clear();
}

void MainWindow::showDesignChosen()
{
    // What the window showed of the previous design is not this one's: its values come with its
    // export, and an address it played at plays the previous design.
    for (Fl_Box* value : {c_.widthLabel, c_.heightLabel, c_.countLabel})
        setLabelText(value, kNotLoaded);
    c_.memo1->setText(kNotice);
    // Nor are its movie, poster and video: the emblem stands until this design is exported.
    movieText_.clear();
    c_.videoBtn->deactivate();
    c_.posterBox->hide();
    c_.image1->show();
}

void MainWindow::exportDesign()
{
    // The run blocks the window: show the new status before it starts.
    setLabelText(c_.statusLabel, kProcessing);
    Fl::flush();
    try {
        runExport();
    } catch (const std::exception& e) {
        setLabelText(c_.statusLabel, kFailed);
        showNoPicture("");
        platform::messageBox(std::string("Export to SWF failed:\n\n") + e.what(), "Export failed",
                             {platform::MbIcon::Error, platform::MbButtons::Ok});
    } catch (...) {
        setLabelText(c_.statusLabel, kFailed);
        showNoPicture("");
        platform::messageBox("Export to SWF failed due to an unknown reason.", "Export failed",
                             {platform::MbIcon::Error, platform::MbButtons::Ok});
    }
}

void MainWindow::playDesign()
{
    if (!services_.play || inputText_.empty())
        return;
    setLabelText(c_.statusLabel, kProcessing);
    Fl::flush();
    try {
        const std::string url = services_.play(inputText_);
        // The address stays in the window while the movie plays: a browser that was asked may still
        // not come up, and without one the user opens it by hand.
        const bool opened = services_.openBrowser && services_.openBrowser(url);
        setLabelText(c_.statusLabel, opened ? kPlaying : kPlayingWithoutBrowser);
        c_.memo1->setText(std::string(opened ? "The movie plays at\n"
                                             : "No browser could be opened. The movie plays at\n") +
                          url + "\nuntil this window closes or Play is pressed again.");
    } catch (const std::exception& e) {
        setLabelText(c_.statusLabel, kFailed);
        platform::messageBox(std::string("Playing failed:\n\n") + e.what(), "Play failed",
                             {platform::MbIcon::Error, platform::MbButtons::Ok});
    }
}

void MainWindow::runExport()
{
    const ExportReport report = services_.exportRun(inputText_, outputText_);
    const std::optional<ProductionInfo> production =
        services_.loadedProduction ? services_.loadedProduction() : std::nullopt;
    if (!production || !report.written) {
        // The load boxes have said why; a user who declined to open an older format has not failed.
        const bool declined =
            report.loadFailure && report.loadFailure->kind == model::LoadFailure::Kind::Cancelled;
        setLabelText(c_.statusLabel, declined ? kIdle : kFailed);
        showNoPicture("");
        return;
    }
    setLabelText(c_.statusLabel, completeText(report.warnings.size()));
    showPoster(report.destination);
    setLabelText(c_.widthLabel, formatShort(production->width));
    setLabelText(c_.heightLabel, formatShort(production->height));
    setLabelText(c_.countLabel, formatShort(static_cast<std::int16_t>(production->playCount)));
    if (!report.warnings.empty())
        platform::messageBox(warningsText(report.warnings), "Export warnings",
                             {platform::MbIcon::Warning, platform::MbButtons::Ok});
}

void MainWindow::showNoPicture(const std::string& why)
{
    movieText_.clear();
    c_.videoBtn->deactivate();
    if (!services_.poster)
        return;
    c_.posterBox->setText(why.empty() ? kNoPicture : std::string(kNoPicture) + ": " + why);
    c_.image1->hide();
    c_.posterBox->show();
}

void MainWindow::showPoster(const std::string& movie)
{
    movieText_ = movie;
    if (services_.saveVideo)
        c_.videoBtn->activate();
    if (!services_.poster)
        return;
    try {
        WindowPicture picture = services_.poster(movie, kPosterSide, kPosterSide);
        c_.posterBox->setPicture(picture.width, picture.height, std::move(picture.rgb));
    } catch (const std::exception& e) {
        // The movie was written: only its picture is missing.
        c_.posterBox->setText(std::string(kNoPicture) + ": " + e.what());
    }
    c_.image1->hide();
    c_.posterBox->show();
}

void MainWindow::saveVideo()
{
    if (!services_.saveVideo || movieText_.empty())
        return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filterName = "Video (MP4, WebM)";
    request.pattern = "*.{mp4,webm,MP4,WEBM}";
    request.defaultExtension = "mp4";
    const std::size_t dot = movieText_.rfind('.');
    request.fileName = movieText_.substr(0, dot == std::string::npos ? movieText_.size() : dot) + ".mp4";
    std::optional<std::string> chosen;
    for (;;) {
        chosen = showDialog(request);
        if (!chosen)
            return;
        if (hasVideoExtension(*chosen))
            break;
        platform::messageBox("The video must be an .mp4 (H.264) or a .webm (VP9) file.",
                             "Incorrect Extension", platform::MessageBoxStyle{});
        request.fileName = *chosen;
    }

    // The window stays drawn while the video is made (the progress shows in the status), but takes no
    // other command until it is done.
    Fl_Widget* const commands[] = {c_.selectInputBtn, c_.playBtn, c_.exportBtn, c_.videoBtn};
    std::vector<Fl_Widget*> paused;
    for (Fl_Widget* w : commands)
        if (w->active()) {
            w->deactivate();
            paused.push_back(w);
        }
    setLabelText(c_.statusLabel, kSavingVideo);
    Fl::flush();
    const auto progress = [this](std::uint64_t done, std::uint64_t most) {
        if (done % kVideoProgressEvery != 0)
            return;
        setLabelText(c_.statusLabel,
                     "saving video: frame " + std::to_string(done) + " of at most " + std::to_string(most));
        Fl::check();
    };
    try {
        const std::string written = services_.saveVideo(movieText_, *chosen, progress);
        setLabelText(c_.statusLabel, kVideoSaved);
        c_.memo1->setText(written);
    } catch (const std::exception& e) {
        setLabelText(c_.statusLabel, kFailed);
        platform::messageBox(std::string("Saving the video failed:\n\n") + e.what(), "Video failed",
                             {platform::MbIcon::Error, platform::MbButtons::Ok});
    }
    for (Fl_Widget* w : paused)
        w->activate();
}

void MainWindow::setLabelText(Fl_Box* label, const std::string& text)
{
    const std::string shown = app::literalLabel(text);
    label->copy_label(shown.c_str());
    // Sized to the text; an empty label keeps the width of a space.
    fl_font(label->labelfont(), label->labelsize());
    int w = 0;
    int h = 0;
    fl_measure(shown.empty() ? " " : shown.c_str(), w, h);
    damage(FL_DAMAGE_ALL, label->x(), label->y(), label->w(), label->h());
    label->size(w, h);
    label->redraw();
}

} // namespace app
