// Helpers for driving windows without a person, on the virtual display the test run starts.
#pragma once

#include <gtest/gtest.h>

#include "app/window/FileDialog.h"
#include "app/window/WindowServices.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class Fl_Window;
class Fl_Widget;

namespace windowtest {

// Runs the event loop until `done` holds or `seconds` pass; answers done().
bool pumpUntil(const std::function<bool()>& done, double seconds = 5.0);

// Shows the window and waits until the display has drawn it.
void showAndSettle(Fl_Window& window);

// Sends real input to the display through xdotool: a left click at (x, y) inside the window.
void clickInWindow(const Fl_Window& window, int x, int y);

// The window's pixels as RGB rows, read back from the display.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t at(int x, int y) const; // 0xRRGGBB
};
Pixels readWindow(Fl_Window& window, int x, int y, int w, int h);
void writePng(const Pixels& pixels, const std::string& path);

// The label a widget shows, with the toolkit's doubled "@" undone.
std::string shownText(const Fl_Widget* widget);

// Presses a key in the window as the display would deliver it.
void pressKey(Fl_Window& window, int key);

// Answers file dialogs from a queue and records what each asked for.
struct ScriptedDialog {
    std::deque<std::optional<std::string>> answers;
    std::vector<app::FileDialogRequest> requests;
    app::FileDialog hook()
    {
        return [this](const app::FileDialogRequest& request) -> std::optional<std::string> {
            requests.push_back(request);
            if (answers.empty())
                return std::nullopt;
            auto answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

// Stands in for the export run and the production manager.
struct FakeExport {
    std::vector<std::pair<std::string, std::string>> runs;
    std::vector<std::string> designPaths;
    std::optional<app::ProductionInfo> production;           // none: the design did not load
    std::optional<model::LoadFailure::Kind> loadFailure;     // why, when it did not
    std::function<void()> duringRun;                         // called inside each run
    std::vector<std::string> warnings;                       // the warnings each run reports
    std::vector<std::string> plays;                          // designs Play was pressed for
    std::string playFailure;                                 // when set, Play throws this
    bool browser = true;                                     // a desktop browser opens the page
    std::vector<std::string> opened;                         // addresses opened in it
    bool pictures = false;                                   // posters and videos are offered
    std::vector<std::string> posters;                        // movies a poster was drawn of
    std::string posterFailure;                               // when set, the poster throws this
    std::vector<std::pair<std::string, std::string>> videos; // movie and video of each saved
    std::string videoFailure;                                // when set, saving a video throws this
    std::vector<std::string> videoStatuses;                  // the status shown at each frame of a video
    std::function<std::string()> status;                     // reads the window's status, for videoStatuses
    app::WindowServices services(ScriptedDialog& dialog)
    {
        app::WindowServices s;
        s.exportRun = [this](const std::string& source, const std::string& destination) {
            runs.emplace_back(source, destination);
            if (duringRun)
                duringRun();
            app::ExportReport report;
            report.written = production.has_value();
            report.destination = destination;
            if (loadFailure) {
                report.loadFailure.emplace();
                report.loadFailure->kind = *loadFailure;
            }
            report.warnings = warnings;
            return report;
        };
        s.loadedProduction = [this] { return production; };
        s.setDesignPath = [this](const std::string& path) { designPaths.push_back(path); };
        s.play = [this](const std::string& source) {
            plays.push_back(source);
            if (!playFailure.empty())
                throw std::runtime_error(playFailure);
            return std::string("http://127.0.0.1:4321/show.html");
        };
        s.openBrowser = [this](const std::string& url) {
            opened.push_back(url);
            return browser;
        };
        s.fileDialog = dialog.hook();
        if (!pictures)
            return s;
        // A poster of four colored quarters, at the size asked.
        s.poster = [this](const std::string& movie, int width, int height) {
            posters.push_back(movie);
            if (!posterFailure.empty())
                throw std::runtime_error(posterFailure);
            app::WindowPicture picture{width, height / 2, {}};
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool right = x >= width / 2, low = y >= picture.height / 2;
                    picture.rgb.push_back(right ? 255 : 0);
                    picture.rgb.push_back(low ? 200 : 40);
                    picture.rgb.push_back(right == low ? 180 : 20);
                }
            return picture;
        };
        // Ten frames, then the line that says what was written.
        s.saveVideo = [this](const std::string& movie, const std::string& video,
                             const app::VideoProgressSink& progress) {
            videos.emplace_back(movie, video);
            for (std::uint64_t frame = 1; frame <= 10; ++frame) {
                progress(frame, 10);
                if (status)
                    videoStatuses.push_back(status());
            }
            if (!videoFailure.empty())
                throw std::runtime_error(videoFailure);
            return "wrote '" + video + "': 10 frames";
        };
        return s;
    }
};

} // namespace windowtest
