/*
 * Exports an image cycler, one box shape per picture shown. begin sizes the box, sets the
 * placement and places the shape of the current picture. exportFrame fetches the shape of the
 * picture now shown: the same id only refreshes the placement, and a new id replaces the character
 * at the cycler's depth. shapeFor caches ids by (prefix, picture). makeShape chooses a numbering
 * per prefix, searches for the file, gets the bitmap from the movie media and defines a box shape.
 * Every failure warns and returns one shared substitute shape, and after kMostMissing failures no
 * further pictures are looked for.
 */
#include "swf/ImageCyclerSwf.h"

#include "flash/FControlTags.h"
#include "model/ImageCycler.h"
#include "platform/Diagnostics.h"
#include "platform/WindowsPath.h"
#include "swf/ActorGroupSwf.h"
#include "swf/ExportContext.h"
#include "swf/ImageFiles.h"
#include "swf/MovieMedia.h"
#include "swf/UserNames.h"

#include <algorithm>
#include <cstdio>

namespace swf {

ImageCyclerSwf::ImageCyclerSwf(model::ImageCycler& cycler) : ActorSwf(cycler) {}

model::ImageCycler& ImageCyclerSwf::cycler() const
{
    return static_cast<model::ImageCycler&>(actor_);
}

std::string ImageCyclerSwf::fileName(const std::string& prefix, std::int64_t picture,
                                     const std::string& extension, Numbering numbering)
{
    char number[32];
    // The number written is the picture plus the numbering's first value; for example, picture 7
    // under {1, 3} gives 8, written "008", so prefix "img" with extension "png" yields
    // "img008.png".
    const long long value = static_cast<long long>(picture) + numbering.first;
    std::snprintf(number, sizeof number, "%0*lld", numbering.digits, value);
    // An extension that is empty or already starts with '.' gets no added dot, so "png" and ".png"
    // give the same name.
    const bool dot = extension.empty() || extension.front() == '.';
    return prefix + number + (dot ? "" : ".") + extension;
}

void ImageCyclerSwf::begin(int index)
{
    const model::Point size = actor_.getSize();
    width_ = flash::Twips::fromPixels(std::max<std::int32_t>(size.x, 0));
    height_ = flash::Twips::fromPixels(std::max<std::int32_t>(size.y, 0));
    setDefinition(nullptr, index); // the placement's constants; the shapes are defined as shown
    // The id is kept so exportFrame can tell whether a later frame shows a different picture.
    definitionId_ = shapeFor(cycler().currentPrefix(), cycler().index());
    place(true);
}

void ImageCyclerSwf::exportFrame()
{
    const std::uint16_t id = shapeFor(cycler().currentPrefix(), cycler().index());
    // Without a parent there is nowhere to add a replace tag, so the cycler is only refreshed, as
    // when the picture has not changed.
    if (id == definitionId_ || !parent_) {
        refresh();
        return;
    }
    // Another picture: it takes the place of the one shown, with the whole transform.
    definitionId_ = id;
    const Transform t = computeTransform(true);
    parent_->addTag(
        flash::FCTPlaceObject2::replace(static_cast<std::uint16_t>(depth()), id, t.matrix, t.color));
}

std::uint16_t ImageCyclerSwf::shapeFor(const std::string& prefix, std::int32_t picture)
{
    // The prefix is part of the key, so the same number under two prefixes gets two shapes.
    // Failures are cached too, as the substitute id, so each missing picture is searched for and
    // warned about once.
    const auto key = std::make_pair(prefix, picture);
    if (auto known = shapes_.find(key); known != shapes_.end())
        return known->second;
    const std::uint16_t id = makeShape(prefix, picture);
    shapes_.emplace(key, id);
    return id;
}

std::uint16_t ImageCyclerSwf::substitute()
{
    // The substitute is defined the first time it is needed and shared by every missing picture of
    // this cycler.
    if (!substitute_) {
        auto shape = boxShape(width_, height_);
        drawSubstituteBox(*shape, width_, height_);
        substitute_ = shape->characterId();
        exportContext().media->addDefinition(std::move(shape));
    }
    return *substitute_;
}

void ImageCyclerSwf::warnMissing(std::int32_t picture, const std::string& why)
{
    ++missing_;
    platform::warning("picture " + std::to_string(picture) + " of " + actorText(actor_, exportedScene()) +
                      ": " + why + "; drawn as a red box");
    // The extra notice is printed only at exactly kMostMissing; later failures never reach
    // warnMissing, since makeShape returns early.
    if (missing_ == kMostMissing)
        platform::warning(actorText(actor_, exportedScene()) + ": " + std::to_string(kMostMissing) +
                          " pictures are missing; its other pictures that are not found yet are drawn as red "
                          "boxes without looking for them");
}

std::uint16_t ImageCyclerSwf::makeShape(const std::string& prefix, std::int32_t picture)
{
    // The empty shape is stored in substitute_ because with no area every picture resolves to this
    // one definition.
    if (width_ == flash::Twips() || height_ == flash::Twips()) {
        // A box without area draws nothing, whichever picture it shows.
        if (!substitute_) {
            auto shape = boxShape(width_, height_);
            shape->finishStyleArrays();
            shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
            substitute_ = shape->characterId();
            exportContext().media->addDefinition(std::move(shape));
        }
        return *substitute_;
    }
    // Past the limit neither a search nor a warning happens; the picture simply gets the
    // substitute.
    if (missing_ >= kMostMissing)
        return substitute();
    if (picture < 0) {
        warnMissing(picture, "a picture number below 0 names no file");
        return substitute();
    }

    const std::string& extension = cycler().extension();
    // The numbering is chosen by the first picture, once per prefix.
    auto numbering = numberings_.find(prefix);
    if (numbering == numberings_.end()) {
        std::optional<Numbering> chosen;
        // Picture 0 is looked for under each numbering in kNumberings order. If only "img01.png"
        // exists, {0,1}, {0,2}, {0,3}, {0,4} and {1,1} miss, and {1,2} is chosen.
        for (const Numbering n : kNumberings)
            if (findImageFile(fileName(prefix, 0, extension, n)).found) {
                chosen = n;
                break;
            }
        // A failed choice is stored as none, so the search for picture 0 is not repeated for this
        // prefix.
        numbering = numberings_.emplace(prefix, chosen).first;
    }

    // Under the chosen numbering only; without one (no first picture), under each in turn.
    std::vector<Numbering> tries;
    if (numbering->second)
        tries.push_back(*numbering->second);
    else
        tries.assign(std::begin(kNumberings), std::end(kNumberings));
    FileSearch all;
    std::string name;
    std::vector<std::string> names; // picture 10 is "10" both plain and in two digits
    for (const Numbering n : tries) {
        name = fileName(prefix, picture, extension, n);
        // A name already searched for is skipped, so the same places are neither probed again nor
        // listed twice in the warning.
        if (std::find(names.begin(), names.end(), name) != names.end())
            continue;
        names.push_back(name);
        FileSearch search = findImageFile(name);
        if (search.found) {
            all = std::move(search);
            break;
        }
        // The places looked at under every numbering are collected, so the warning lists them all.
        all.tried.insert(all.tried.end(), search.tried.begin(), search.tried.end());
    }
    if (!all.found) {
        const std::string places = placesTried(all);
        warnMissing(picture,
                    places.empty() ? "its name names no file" : "not found (looked for " + places + ")");
        return substitute();
    }

    // name still holds the name that was found, because the loop breaks right after assigning it.
    const std::variant<MovieMedia::Picture, std::string> bitmap =
        exportContext().media->picture(*all.found, pictureFormatOf(name));
    if (const auto* reason = std::get_if<std::string>(&bitmap)) {
        warnMissing(picture, *reason);
        return substitute();
    }
    const auto& p = std::get<MovieMedia::Picture>(bitmap);
    auto shape = boxShape(width_, height_);
    drawPictureBox(*shape, width_, height_, p.bitmapId, p.width, p.height);
    const std::uint16_t id = shape->characterId();
    // The box shape is defined once in the movie media, and its id is what shapeFor caches.
    exportContext().media->addDefinition(std::move(shape));
    return id;
}

} // namespace swf
