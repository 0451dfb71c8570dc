// Productions built by hand for the loading, design and dump tests: every actor kind, scripts of
// every kind, a menu with items, decorations and a description text, and a banner.
#pragma once

#include "model/Production.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

// Two scenes. The first scene's main layer holds a rectangle, an ellipse, a polygon, a text, a
// multi-line text, an image, an image cycler, a sound, a banner and a column menu of two items
// ("Home" going to scene 2, "Help" opening a URL) with text properties, a bullet, a fill and a
// border, whose description text is the multi-line text. The first scene shows the common layers
// (the background one holds a color actor); the second holds a design actor with a plain actor
// and a group with an ellipse.
std::unique_ptr<model::Production> productionWithMenu();

// A folder of its own under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Keeps the current directory and goes back to it.
class CurrentDirGuard {
public:
    CurrentDirGuard() : saved_(std::filesystem::current_path()) {}
    ~CurrentDirGuard() { std::filesystem::current_path(saved_); }
    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

private:
    std::filesystem::path saved_;
};

} // namespace testsupport
