// The main window: pick a design file, see where the movie goes, export it, read the result, see
// the movie's poster and save a video of it.
#pragma once

#include "app/window/WindowServices.h"

#include <FL/Fl_Double_Window.H>

#include <string>

class Fl_Box;
class Fl_Button;
class Fl_Choice;
class Fl_Widget;

namespace app {

class NoticeMemo;
class PosterBox;

// The controls, by the names the window's design gives them. The window owns them.
struct MainWindowControls {
    Fl_Box* label1 = nullptr;
    Fl_Box* inputFileLabel = nullptr;
    Fl_Button* selectInputBtn = nullptr;
    Fl_Box* label2 = nullptr;
    Fl_Box* outputFileLabel = nullptr;
    Fl_Button* selectOutputBtn = nullptr;
    Fl_Widget* bevel1 = nullptr;
    Fl_Box* label7 = nullptr;
    Fl_Box* statusLabel = nullptr;
    Fl_Button* exportBtn = nullptr;
    Fl_Button* playBtn = nullptr;  // plays the chosen design in the browser
    Fl_Button* videoBtn = nullptr; // saves a video of the movie exported last
    Fl_Button* closeBtn = nullptr;
    Fl_Box* label4 = nullptr;
    Fl_Box* widthLabel = nullptr;
    Fl_Box* label5 = nullptr;
    Fl_Box* heightLabel = nullptr;
    Fl_Box* label6 = nullptr;
    Fl_Box* countLabel = nullptr;
    Fl_Box* label3 = nullptr;
    Fl_Choice* outputTypeList = nullptr;
    NoticeMemo* memo1 = nullptr;
    Fl_Widget* shape1 = nullptr;
    Fl_Widget* image1 = nullptr;
    PosterBox* posterBox = nullptr; // the poster of the movie exported last, in image1's place
};

class MainWindow : public Fl_Double_Window {
public:
    // The client area: the window's 596 x 386 outer size less a 4-pixel frame on every side and a
    // 19-pixel caption bar, as the classic desktop drew it.
    static constexpr int kClientWidth = 588;
    static constexpr int kClientHeight = 359;
    static constexpr const char* kNotice = "Turns Vemo designs into Flash movies for any Flash player.\n"
                                           "Choose a design file, then press Export.";

    // Builds the window, titled with the program's name and version, centred on the screen, not yet shown.
    // Needs a display.
    explicit MainWindow(WindowServices services);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    const MainWindowControls& controls() const { return c_; }
    bool inputChosen() const { return inputChosen_; }
    bool outputChosen() const { return outputChosen_; }
    // The texts the input and output labels show; the export run reads its paths from them.
    const std::string& inputText() const { return inputText_; }
    const std::string& outputText() const { return outputText_; }
    // The movie the last export of the chosen design wrote; empty when there is none.
    const std::string& movieText() const { return movieText_; }

    // The size of the poster box, which the poster is drawn to fit.
    static constexpr int kPosterSide = 121;

private:
    void build();
    void initialise();
    void changeInput();
    void showDesignChosen();
    void changeOutput();
    void outputTypeChanged();
    void exportDesign();
    void playDesign();
    void runExport();
    // After an export: the movie's poster in the poster box, or "no picture" and why.
    void showPoster(const std::string& movie);
    void showNoPicture(const std::string& why);
    void saveVideo();
    // Shows `text` in a label sized to it; the label repaints, and the area it left too.
    void setLabelText(Fl_Box* label, const std::string& text);
    std::optional<std::string> showDialog(const FileDialogRequest& request);

    WindowServices services_;
    MainWindowControls c_;
    bool inputChosen_ = false;
    bool outputChosen_ = false;
    std::string inputText_;
    std::string outputText_;
    std::string movieText_;
    std::string saveFileName_; // the name the save dialog offers
};

} // namespace app
