// What the main window needs from the rest of the program: the export run and the production
// manager, playing, and the pictures and videos of a movie. Handed in by whoever opens the window.
#pragma once

#include "app/export/ExportRun.h"
#include "app/window/FileDialog.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the window shows of a loaded production.
struct ProductionInfo {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint8_t playCount = 0;
};

// A picture to show: RGB rows of width x height pixels, top row first.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Told after each frame of a video: the frames made so far and the most there can be.
using VideoProgressSink = std::function<void(std::uint64_t done, std::uint64_t most)>;

struct WindowServices {
    // The export run: loads the design file `source` and writes the movie to `destination`; answers
    // what it made, with the warnings to show. May throw.
    std::function<ExportReport(const std::string& source, const std::string& destination)> exportRun;
    // After a run: the production the manager holds, or nothing when none was loaded.
    std::function<std::optional<ProductionInfo>()> loadedProduction;
    // Sets the production manager's design file path.
    std::function<void(const std::string& path)> setDesignPath;
    // Play: exports the design to a temporary folder with its page and serves it on 127.0.0.1 until
    // the window closes (or Play is pressed again); answers the page's address. May throw.
    std::function<std::string(const std::string& source)> play;
    // Opens an address in the desktop's browser; false when there is none to open it in.
    std::function<bool(const std::string& url)> openBrowser;
    // The poster of the movie file `movie` (the frame --poster chooses), drawn to fit within width x
    // height pixels. Throws with the reason when the movie cannot be read or drawn. Empty: the window
    // shows no posters.
    std::function<WindowPicture(const std::string& movie, int width, int height)> poster;
    // Writes the video of the movie file `movie` to `video` (.mp4 or .webm) as --video does, telling
    // the progress after each frame; answers the line that says what was written. Throws with the
    // reason when nothing was written. Empty: the window saves no videos.
    std::function<std::string(const std::string& movie, const std::string& video,
                              const VideoProgressSink& progress)>
        saveVideo;
    // The open and save dialogs; empty for the toolkit's native file chooser.
    FileDialog fileDialog;
};

} // namespace app
