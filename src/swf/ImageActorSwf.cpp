#include "swf/ImageActorSwf.h"
#include "platform/Diagnostics.h"

#include "flash/FBitmaps.h"
#include "flash/FObjCollection.h"
#include "flash/FStyles.h"
#include "graphics/FileBytes.h"
#include "graphics/ImageError.h"
#include "graphics/JpegProbe.h"
#include "graphics/JpegTranscode.h"
#include "graphics/PngRead.h"
#include "graphics/gifread.h"
#include "model/ImageActor.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/WindowsPath.h"
#include "swf/ExportContext.h"
#include "swf/ImageFiles.h"
#include "swf/ShapeEdges.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <variant>

namespace swf {

namespace {

enum class Format { None, Jpeg, Gif, Png };

// The extensions are looked for anywhere in the lower-cased name, in this order.
Format formatOf(const std::string& name)
{
    const std::string lower = platform::toLowerAscii(name);
    if (lower.find(".jpg") != std::string::npos || lower.find(".jpeg") != std::string::npos)
        return Format::Jpeg;
    if (lower.find(".gif") != std::string::npos)
        return Format::Gif;
    if (lower.find(".png") != std::string::npos)
        return Format::Png;
    return Format::None;
}

// box × 65536 / pixels in 16.16 fixed point (a bitmap's pixel is a twip before scaling), truncated,
// kept within what the matrix can hold.
std::int32_t bitmapScale(flash::Twips box, int pixels)
{
    const std::int64_t scale = static_cast<std::int64_t>(box.value()) * 65536 / pixels;
    return static_cast<std::int32_t>(std::min<std::int64_t>(scale, std::numeric_limits<std::int32_t>::max()));
}

std::uint8_t premultiplied(std::uint32_t channel, std::uint32_t alpha)
{
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

std::string sizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

} // namespace

ImageActorSwf::ImageActorSwf(model::ImageActor& actor) : ActorSwf(actor) {}

void ImageActorSwf::begin(int index)
{
    const model::Point size = actor_.getSize();
    // A negative design size has no area, as a zero one.
    width_ = flash::Twips::fromPixels(std::max<std::int32_t>(size.x, 0));
    height_ = flash::Twips::fromPixels(std::max<std::int32_t>(size.y, 0));
    // The shape is made (and takes its character id) before the name is looked at, so an actor
    // that shows nothing still uses up an id and later definitions keep their numbers.
    auto shape = std::make_unique<flash::FDTDefineShape3>(
        flash::FRect(-(width_ / 2), -(height_ / 2), width_ / 2, height_ / 2));
    const std::string& name = static_cast<const model::ImageActor&>(actor_).fileName();
    const Format format = formatOf(name);
    if (format == Format::None) {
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

    const ImageFileSearch search = findImageFile(name);
    if (!search.found) {
        std::string places;
        for (const std::string& place : search.tried)
            places += (places.empty() ? "" : ", ") + place;
        const std::string shown = "image file \"" + platform::storedNameToUtf8(name) + "\"";
        drawSubstitute(*shape, places.empty() ? shown + " names no file" // "x.gif\.." and the like
                                              : shown + " not found (looked for " + places + ")");
    } else {
        switch (format) {
        case Format::Jpeg:
            exportJpeg(*search.found, *shape);
            break;
        case Format::Gif:
            exportGif(*search.found, *shape);
            break;
        case Format::Png:
            exportPng(*search.found, *shape);
            break;
        case Format::None:
            break;
        }
    }
    start(std::move(shape), index);
}

void ImageActorSwf::exportJpeg(const std::string& file, flash::FDTDefineShape3& shape)
{
    std::optional<std::vector<std::uint8_t>> bytes = graphics::readFileBytes(file);
    if (!bytes)
        return drawSubstitute(shape, "image file " + file + " cannot be read");
    graphics::JpegProbeResult probe;
    try {
        probe = graphics::probeJpeg(*bytes);
    } catch (const graphics::JpegError& e) {
        return drawSubstitute(shape, file + ": " + e.what());
    }
    if (probe.width <= 0 || probe.height <= 0)
        return drawSubstitute(shape, file + ": the picture is " + sizeText(probe.width, probe.height));

    if (probe.progressive) {
        // Old players cannot show a progressive JPEG: the same picture is re-encoded as baseline,
        // without decoding it.
        try {
            *bytes = graphics::transcodeToBaseline(*bytes);
            platform::note(file + " is a progressive JPEG; embedded as baseline");
        } catch (const graphics::JpegError&) {
            platform::messageBox("JPEG images must not use progressive encoding, Resave image: " + file +
                                     " with standard encoding",
                                 "Unsupported feature: Do not open this .SWF file",
                                 platform::MessageBoxStyle{.icon = platform::MbIcon::Error,
                                                           .encoding = platform::MbEncoding::Utf8});
        }
    }
    drawBitmap(shape, std::make_unique<flash::FDTDefineBitsJPEG2>(std::move(*bytes)), probe.width,
               probe.height);
}

void ImageActorSwf::exportGif(const std::string& file, flash::FDTDefineShape3& shape)
{
    std::optional<std::vector<std::uint8_t>> bytes = graphics::readFileBytes(file);
    if (!bytes)
        return drawSubstitute(shape, "image file " + file + " cannot be read");
    std::optional<graphics::GifImage> image;
    try {
        image = graphics::readGifMemory(*bytes, file);
    } catch (const graphics::ImageError& e) {
        return drawSubstitute(shape, file + ": " + e.what());
    }
    bytes.reset();
    if (!image)
        return drawSubstitute(shape, file + ": no single picture could be read from the GIF file");
    if (image->width <= 0 || image->height <= 0)
        return drawSubstitute(shape, file + ": the picture is " + sizeText(image->width, image->height));

    std::unique_ptr<flash::FDT> bitmap;
    if (image->transparent)
        bitmap = flash::FDTDefineBitsLossless2::colourMapped(image->width, image->height, image->colorCount,
                                                             image->colorTable, image->pixels);
    else
        bitmap = flash::FDTDefineBitsLossless::colourMapped(image->width, image->height, image->colorCount,
                                                            image->colorTable, image->pixels);
    drawBitmap(shape, std::move(bitmap), image->width, image->height);
}

void ImageActorSwf::exportPng(const std::string& file, flash::FDTDefineShape3& shape)
{
    std::optional<std::vector<std::uint8_t>> bytes = graphics::readFileBytes(file);
    if (!bytes)
        return drawSubstitute(shape, "image file " + file + " cannot be read");
    graphics::PngImage image;
    std::vector<std::string> warnings;
    try {
        image = graphics::readPngMemory(*bytes, {}, &warnings);
    } catch (const graphics::PngError& e) {
        return drawSubstitute(shape, file + ": " + e.what());
    }
    bytes.reset();
    for (const std::string& warning : warnings)
        platform::warning(std::string(file).append(": ").append(warning));

    if (const auto* mapped = std::get_if<graphics::ColorMappedImage>(&image)) {
        if (mapped->width <= 0 || mapped->height <= 0)
            return drawSubstitute(shape,
                                  file + ": the picture is " + sizeText(mapped->width, mapped->height));
        const auto count = static_cast<std::size_t>(mapped->colorCount);
        std::unique_ptr<flash::FDT> bitmap;
        if (mapped->hasAlpha) {
            // The player takes the table's colours already multiplied by their alpha.
            std::vector<std::uint8_t> table(count * 4);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* c = &mapped->palette[i * 4];
                table[i * 4] = premultiplied(c[0], c[3]);
                table[i * 4 + 1] = premultiplied(c[1], c[3]);
                table[i * 4 + 2] = premultiplied(c[2], c[3]);
                table[i * 4 + 3] = c[3];
            }
            bitmap = flash::FDTDefineBitsLossless2::colourMapped(mapped->width, mapped->height,
                                                                 mapped->colorCount, table, mapped->indices);
        } else {
            std::vector<std::uint8_t> table(count * 3);
            for (std::size_t i = 0; i < count; ++i)
                std::copy_n(&mapped->palette[i * 4], 3, &table[i * 3]);
            bitmap = flash::FDTDefineBitsLossless::colourMapped(mapped->width, mapped->height,
                                                                mapped->colorCount, table, mapped->indices);
        }
        return drawBitmap(shape, std::move(bitmap), mapped->width, mapped->height);
    }

    const auto& direct = std::get<graphics::TrueColorImage>(image);
    if (direct.width <= 0 || direct.height <= 0)
        return drawSubstitute(shape, file + ": the picture is " + sizeText(direct.width, direct.height));
    std::unique_ptr<flash::FDT> bitmap;
    if (direct.hasAlpha)
        bitmap = flash::FDTDefineBitsLossless2::trueColour(direct.width, direct.height, direct.pixels);
    else
        bitmap = flash::FDTDefineBitsLossless::trueColour(direct.width, direct.height, direct.pixels);
    drawBitmap(shape, std::move(bitmap), direct.width, direct.height);
}

void ImageActorSwf::drawBitmap(flash::FDTDefineShape3& shape, std::unique_ptr<flash::FDT> bitmap, int iw,
                               int ih)
{
    const std::uint16_t id = bitmap->characterId();
    // Defined in the movie itself, so that it comes before the clip that holds the shape.
    exportContext().movie->addObject(std::move(bitmap));
    // One bitmap pixel is one twip before scaling; the picture's top-left corner is the box's.
    const flash::FMatrix matrix = flash::FMatrix::scaled(bitmapScale(width_, iw), bitmapScale(height_, ih),
                                                         (-(width_ / 2)).value(), (-(height_ / 2)).value());
    const std::uint32_t fill =
        shape.addFillStyle(std::make_unique<flash::FFillStyleBitmap>(false, id, matrix));
    drawRectangle(shape, fill);
}

void ImageActorSwf::drawSubstitute(flash::FDTDefineShape3& shape, const std::string& reason)
{
    platform::warning(reason + "; drawn as a red box");
    const std::uint32_t fill = shape.addSolidFillStyle(flash::FColor(kSubstituteRed, 0, 0, kSubstituteAlpha));
    drawRectangle(shape, fill);
}

void ImageActorSwf::drawRectangle(flash::FDTDefineShape3& shape, std::uint32_t fill)
{
    shape.finishStyleArrays();
    shape.addShapeRecord(
        flash::FShapeRecChange::moveTo((width_ / 2).value(), (-(height_ / 2)).value(), {.fill0 = fill}));
    addStraightEdge(shape, -width_, flash::Twips());
    addStraightEdge(shape, flash::Twips(), height_);
    addStraightEdge(shape, width_, flash::Twips());
    addStraightEdge(shape, flash::Twips(), -height_);
    shape.addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
}

} // namespace swf
