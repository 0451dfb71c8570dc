#include "swf/ImageActorSwf.h"

#include "flash/FObjCollection.h"
#include "model/ImageActor.h"
#include "platform/Diagnostics.h"
#include "platform/WindowsPath.h"
#include "swf/ExportContext.h"
#include "swf/ImageFiles.h"

#include <algorithm>
#include <variant>

namespace swf {

ImageActorSwf::ImageActorSwf(model::ImageActor& actor) : ActorSwf(actor) {}

void ImageActorSwf::begin(int index)
{
    const model::Point size = actor_.getSize();
    // A negative design size has no area, as a zero one.
    width_ = flash::Twips::fromPixels(std::max<std::int32_t>(size.x, 0));
    height_ = flash::Twips::fromPixels(std::max<std::int32_t>(size.y, 0));
    // The shape is made (and takes its character id) before the name is looked at, so an actor
    // that shows nothing still uses up an id and later definitions keep their numbers.
    auto shape = boxShape(width_, height_);
    const std::string& name = static_cast<const model::ImageActor&>(actor_).fileName();
    const PictureFormat format = pictureFormatOf(name);
    if (format == PictureFormat::None) {
        // Nothing to show: the actor keeps its index but has no definition, so it is never placed.
        start(nullptr, index);
        return;
    }
    if (width_ == flash::Twips() || height_ == flash::Twips()) {
        // A box without area draws nothing: no picture, no fill, no edges.
        shape->finishStyleArrays();
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
        start(std::move(shape), index);
        return;
    }

    const FileSearch search = findImageFile(name);
    if (!search.found) {
        const std::string places = placesTried(search);
        const std::string shown = "image file \"" + platform::storedNameToUtf8(name) + "\"";
        drawSubstitute(*shape, places.empty() ? shown + " names no file" // "x.gif\.." and the like
                                              : shown + " not found (looked for " + places + ")");
    } else {
        switch (format) {
        case PictureFormat::Jpeg:
            exportJpeg(*search.found, *shape);
            break;
        case PictureFormat::Gif:
            exportGif(*search.found, *shape);
            break;
        case PictureFormat::Png:
            exportPng(*search.found, *shape);
            break;
        case PictureFormat::None:
            break;
        }
    }
    start(std::move(shape), index);
}

void ImageActorSwf::exportJpeg(const std::string& file, flash::FDTDefineShape3& shape)
{
    exportPicture(file, PictureFormat::Jpeg, shape);
}

void ImageActorSwf::exportGif(const std::string& file, flash::FDTDefineShape3& shape)
{
    exportPicture(file, PictureFormat::Gif, shape);
}

void ImageActorSwf::exportPng(const std::string& file, flash::FDTDefineShape3& shape)
{
    exportPicture(file, PictureFormat::Png, shape);
}

void ImageActorSwf::exportPicture(const std::string& file, PictureFormat format,
                                  flash::FDTDefineShape3& shape)
{
    std::variant<PictureBitmap, std::string> picture = makePictureBitmap(file, format);
    if (const auto* reason = std::get_if<std::string>(&picture))
        return drawSubstitute(shape, *reason);
    PictureBitmap& bitmap = std::get<PictureBitmap>(picture);
    const std::uint16_t id = bitmap.bitmap->characterId();
    // Defined in the movie itself, so that it comes before the clip that holds the shape.
    exportContext().movie->addObject(std::move(bitmap.bitmap));
    drawPictureBox(shape, width_, height_, id, bitmap.width, bitmap.height);
}

void ImageActorSwf::drawSubstitute(flash::FDTDefineShape3& shape, const std::string& reason)
{
    platform::warning(reason + "; drawn as a red box");
    drawSubstituteBox(shape, width_, height_);
}

} // namespace swf
