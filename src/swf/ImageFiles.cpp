#include "swf/ImageFiles.h"

#include "model/Production.h"
#include "model/ProductionManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace swf {

namespace fs = std::filesystem;

ImageFileSearch findImageFile(const std::string& name)
{
    const fs::path file(name);
    fs::path designFolder;
    std::string imageFolder;
    if (const model::ProductionManager* manager = model::ProductionManager::currentManager()) {
        if (!manager->path().empty())
            designFolder = fs::path(manager->path()).parent_path();
        if (const model::Production* production = manager->production())
            imageFolder = production->imageDirectory();
    }

    std::vector<fs::path> places{file};
    if (!designFolder.empty())
        places.push_back(designFolder / file);
    if (!imageFolder.empty()) {
        places.push_back(fs::path(imageFolder) / file);
        if (!designFolder.empty())
            places.push_back(designFolder / imageFolder / file);
    }

    ImageFileSearch search;
    std::vector<fs::path> seen;
    for (const fs::path& place : places) {
        const fs::path normal = place.lexically_normal();
        if (std::find(seen.begin(), seen.end(), normal) != seen.end())
            continue;
        seen.push_back(normal);
        search.tried.push_back(place.string());
        std::error_code error;
        if (fs::exists(place, error)) {
            search.found = place.string();
            break;
        }
    }
    return search;
}

} // namespace swf
