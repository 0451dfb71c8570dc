/*
 * Resolves the names that designs store into files on this system. searchFolders builds the base
 * folders from the current production manager: the current directory, the design file's folder,
 * and the requested production folders under these. findFile expands the stored name into
 * candidate places and probes each one with findIgnoringCase, stopping at the first hit. Places
 * that normalize to the same path are skipped. findImageFile and findSoundFile differ only in
 * which production folders they pass. placesTried joins the recorded places for warnings.
 */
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

enum class ProductionFolder { Images, Audio };

// The folders a name is looked in, in order: the current directory, the design file's folder,
// and each production folder asked for in each.
std::vector<Folder> searchFolders(std::initializer_list<ProductionFolder> productionFolders)
{
    fs::path designFolder;
    const model::Production* production = nullptr;
    if (const model::ProductionManager* manager = model::ProductionManager::currentManager()) {
        if (!manager->path().empty())
            designFolder = fs::path(manager->path()).parent_path();
        production = manager->production();
    }

    // The empty base stands for the current directory, which is always searched first.
    std::vector<Folder> folders{{fs::path(), {}}};
    if (!designFolder.empty())
        folders.push_back({designFolder, {}});
    for (const ProductionFolder which : productionFolders) {
        const std::string folder = !production                         ? std::string()
                                   : which == ProductionFolder::Images ? production->imageDirectory()
                                                                       : production->audioDirectory();
        platform::WindowsPath stored = platform::parseWindowsPath(folder);
        // A production folder stored with a Windows root keeps only its last component; for
        // example, "C:\Show\Images" is looked for as "Images" in the current and design folders.
        if (stored.root == platform::WindowsPath::Root::Windows && !stored.components.empty())
            stored.components.erase(stored.components.begin(), stored.components.end() - 1);
        // A folder stored with a slash root is used where it stands, from "/", and is not also
        // joined to the design folder.
        if (stored.root == platform::WindowsPath::Root::Slash) {
            folders.push_back({fs::path("/"), stored.components});
        } else if (!stored.components.empty()) {
            folders.push_back({fs::path(), stored.components});
            if (!designFolder.empty())
                folders.push_back({designFolder, stored.components});
        }
    }
    return folders;
}

FileSearch findFile(const std::string& name, const std::vector<Folder>& folders)
{
    const platform::WindowsPath stored = platform::parseWindowsPath(name);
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
        // The folder loop is outermost, so every suffix is tried in the current directory before
        // any in the design folder. Within one folder, "C:\art\pics\a.gif" tries "art/pics/a.gif",
        // then "pics/a.gif", then "a.gif".
        for (const Folder& folder : folders)
            for (auto from = parts.begin(); from != parts.end(); ++from)
                places.push_back({folder.base, joined(folder.components, from, parts.end())});
    }

    FileSearch search;
    std::vector<fs::path> seen;
    for (const Folder& place : places) {
        fs::path shown = place.base;
        for (const std::string& component : place.components)
            shown /= platform::storedNameToUtf8(component);
        std::error_code error;
        // The absolute, normalized path is used only for detecting duplicates. If absolute fails,
        // the shown path is normalized instead.
        fs::path same = fs::absolute(shown, error);
        same = (error ? shown : same).lexically_normal();
        if (std::find(seen.begin(), seen.end(), same) != seen.end())
            continue;
        seen.push_back(same);
        // The place is recorded before it is probed, so tried ends with the place where the file
        // was found.
        search.tried.push_back(shown.string());
        if (std::optional<fs::path> file = platform::findIgnoringCase(place.base, place.components)) {
            search.found = file->string();
            break;
        }
    }
    return search;
}

} // namespace

FileSearch findImageFile(const std::string& name)
{
    return findFile(name, searchFolders({ProductionFolder::Images}));
}

FileSearch findSoundFile(const std::string& name)
{
    return findFile(name, searchFolders({ProductionFolder::Audio, ProductionFolder::Images}));
}

std::string placesTried(const FileSearch& search)
{
    std::string places;
    for (const std::string& place : search.tried)
        places += (places.empty() ? "" : ", ") + place;
    return places;
}

} // namespace swf
