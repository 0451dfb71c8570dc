#include "swf/ImageFiles.h"

#include "model/Production.h"
#include "model/ProductionManager.h"
#include "platform/WindowsPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace swf {

namespace fs = std::filesystem;

namespace {

// A folder to look in: a folder of this system and stored components below it.
struct Folder {
    fs::path base;
    std::vector<std::string> components;
};

std::vector<std::string> joined(const std::vector<std::string>& a,
                                std::vector<std::string>::const_iterator from,
                                std::vector<std::string>::const_iterator to)
{
    std::vector<std::string> all = a;
    all.insert(all.end(), from, to);
    return all;
}

// The folders a name is looked in, in order: the current directory, the design file's folder,
// and the image folder in each.
std::vector<Folder> searchFolders()
{
    fs::path designFolder;
    std::string imageFolder;
    if (const model::ProductionManager* manager = model::ProductionManager::currentManager()) {
        if (!manager->path().empty())
            designFolder = fs::path(manager->path()).parent_path();
        if (const model::Production* production = manager->production())
            imageFolder = production->imageDirectory();
    }

    std::vector<Folder> folders{{fs::path(), {}}};
    if (!designFolder.empty())
        folders.push_back({designFolder, {}});
    platform::WindowsPath images = platform::parseWindowsPath(imageFolder);
    if (images.root == platform::WindowsPath::Root::Windows && !images.components.empty())
        images.components.erase(images.components.begin(), images.components.end() - 1);
    if (images.root == platform::WindowsPath::Root::Slash) {
        folders.push_back({fs::path("/"), images.components});
    } else if (!images.components.empty()) {
        folders.push_back({fs::path(), images.components});
        if (!designFolder.empty())
            folders.push_back({designFolder, images.components});
    }
    return folders;
}

} // namespace

ImageFileSearch findImageFile(const std::string& name)
{
    const platform::WindowsPath stored = platform::parseWindowsPath(name);
    const std::vector<Folder> folders = searchFolders();
    const auto& parts = stored.components;
    if (parts.empty())
        return {}; // nothing but separators and dots: no file

    std::vector<Folder> places;
    if (stored.root == platform::WindowsPath::Root::Relative) {
        for (const Folder& folder : folders)
            places.push_back({folder.base, joined(folder.components, parts.begin(), parts.end())});
    } else {
        if (stored.root == platform::WindowsPath::Root::Slash)
            places.push_back({fs::path("/"), parts});
        for (const Folder& folder : folders)
            for (auto from = parts.begin(); from != parts.end(); ++from)
                places.push_back({folder.base, joined(folder.components, from, parts.end())});
    }

    ImageFileSearch search;
    std::vector<fs::path> seen;
    for (const Folder& place : places) {
        fs::path shown = place.base;
        for (const std::string& component : place.components)
            shown /= platform::storedNameToUtf8(component);
        std::error_code error;
        fs::path same = fs::absolute(shown, error);
        same = (error ? shown : same).lexically_normal();
        if (std::find(seen.begin(), seen.end(), same) != seen.end())
            continue;
        seen.push_back(same);
        search.tried.push_back(shown.string());
        if (std::optional<fs::path> file = platform::findIgnoringCase(place.base, place.components)) {
            search.found = file->string();
            break;
        }
    }
    return search;
}

} // namespace swf
