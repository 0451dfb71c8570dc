/*
 * Turns picture files into bitmap definitions and draws the boxes that show them.
 * makePictureBitmap reads the file and takes the format given, or sniffs it from the bytes when
 * none is given. It then passes the bytes to the JPEG, GIF or PNG builder, each of which returns a
 * PictureBitmap or a message naming the file. Any picture without a positive width and height is
 * refused. JPEG data is embedded with a progressive file first re-encoded, and GIF and PNG become
 * lossless bitmaps, with the alpha variant when the picture has transparency. A caller makes the
 * shape with boxShape, then fills it with drawPictureBox or drawSubstituteBox, both of which trace
 * the same rectangle through drawBox.
 */
#include "swf/PictureBitmaps.h"

#include "flash/FBitmaps.h"
#include "flash/FStyles.h"
#include "graphics/FileBytes.h"
#include "graphics/ImageError.h"
#include "graphics/JpegProbe.h"
#include "graphics/JpegTranscode.h"
#include "graphics/PngRead.h"
#include "graphics/gifread.h"
#include "platform/Diagnostics.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "swf/ShapeEdges.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace swf {

namespace {

// box × 65536 / pixels in 16.16 fixed point, truncated, kept within what the matrix can hold.
std::int32_t bitmapScale(flash::Twips box, int pixels)
{
    // The product is taken in 64 bits to avoid overflow, and pixels must be nonzero. For example,
    // a 2000-twip box over 100 pixels gives 2000×65536/100 = 1310720, which is 20.0 in 16.16.
    const std::int64_t scale = static_cast<std::int64_t>(box.value()) * 65536 / pixels;
    return static_cast<std::int32_t>(std::min<std::int64_t>(scale, std::numeric_limits<std::int32_t>::max()));
}

std::uint8_t premultiplied(std::uint32_t channel, std::uint32_t alpha)
{
    // Rounds to nearest: channel 100 with alpha 128 gives (12800+127)/255 = 50, and channel 255
    // with alpha 128 gives 128.
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

std::string sizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

using Result = std::variant<PictureBitmap, std::string>;

Result badSize(const std::string& file, int width, int height)
{
    return file + ": the picture is " + sizeText(width, height);
}

Result jpegBitmap(const std::string& file, std::vector<std::uint8_t> bytes)
{
    graphics::JpegProbeResult probe;
    try {
        // Only the header is probed here. The width and height come from it and are not probed
        // again after re-encoding.
        probe = graphics::probeJpeg(bytes);
    } catch (const graphics::JpegError& e) {
        return file + ": " + e.what();
    }
    if (probe.width <= 0 || probe.height <= 0)
        return badSize(file, probe.width, probe.height);

    if (probe.progressive) {
        // Old players cannot show a progressive JPEG: the same picture is re-encoded as baseline,
        // without decoding it.
        try {
            bytes = graphics::transcodeToBaseline(bytes);
            platform::note(file + " is a progressive JPEG; embedded as baseline");
        } catch (const graphics::JpegError&) {
            platform::messageBox("JPEG images must not use progressive encoding, Resave image: " + file +
                                     " with standard encoding",
                                 "Unsupported feature: Do not open this .SWF file",
                                 platform::MessageBoxStyle{.icon = platform::MbIcon::Error,
                                                           .encoding = platform::MbEncoding::Utf8});
        }
    }
    return PictureBitmap{std::make_unique<flash::FDTDefineBitsJPEG2>(std::move(bytes)), probe.width,
                         probe.height};
}

Result gifBitmap(const std::string& file, std::vector<std::uint8_t> bytes)
{
    std::optional<graphics::GifImage> image;
    try {
        image = graphics::readGifMemory(bytes, file);
    } catch (const graphics::ImageError& e) {
        return file + ": " + e.what();
    }
    // The file bytes are freed once decoded, since only the image is needed from here.
    bytes = {};
    // An empty result without an exception means the GIF held no single picture that could be
    // read.
    if (!image)
        return file + ": no single picture could be read from the GIF file";
    if (image->width <= 0 || image->height <= 0)
        return badSize(file, image->width, image->height);
    std::unique_ptr<flash::FDT> bitmap;
    // A transparent GIF takes the alpha variant; otherwise the three-byte colour form is used.
    if (image->transparent)
        bitmap = flash::FDTDefineBitsLossless2::colorMapped(image->width, image->height, image->colorCount,
                                                            image->colorTable, image->pixels);
    else
        bitmap = flash::FDTDefineBitsLossless::colorMapped(image->width, image->height, image->colorCount,
                                                           image->colorTable, image->pixels);
    return PictureBitmap{std::move(bitmap), image->width, image->height};
}

Result pngBitmap(const std::string& file, std::vector<std::uint8_t> bytes)
{
    graphics::PngImage image;
    std::vector<std::string> warnings;
    try {
        image = graphics::readPngMemory(bytes, {}, &warnings);
    } catch (const graphics::PngError& e) {
        return file + ": " + e.what();
    }
    bytes = {};
    // Each warning names the file and is reported even though the picture is still exported.
    for (const std::string& warning : warnings)
        platform::warning(std::string(file).append(": ").append(warning));

    // A PNG comes back either colour-mapped or true-colour, and each path checks its own size.
    if (const auto* mapped = std::get_if<graphics::ColorMappedImage>(&image)) {
        if (mapped->width <= 0 || mapped->height <= 0)
            return badSize(file, mapped->width, mapped->height);
        const auto count = static_cast<std::size_t>(mapped->colorCount);
        std::unique_ptr<flash::FDT> bitmap;
        if (mapped->hasAlpha) {
            // The player takes the table's colors already multiplied by their alpha.
            std::vector<std::uint8_t> table(count * 4);
            for (std::size_t i = 0; i < count; ++i) {
                // The palette holds four bytes per entry in both branches: red, green, blue and
                // alpha.
                const std::uint8_t* c = &mapped->palette[i * 4];
                table[i * 4] = premultiplied(c[0], c[3]);
                table[i * 4 + 1] = premultiplied(c[1], c[3]);
                table[i * 4 + 2] = premultiplied(c[2], c[3]);
                table[i * 4 + 3] = c[3];
            }
            bitmap = flash::FDTDefineBitsLossless2::colorMapped(mapped->width, mapped->height,
                                                                mapped->colorCount, table, mapped->indices);
        } else {
            // Without alpha, each entry's fourth byte is dropped to make a three-byte table.
            std::vector<std::uint8_t> table(count * 3);
            for (std::size_t i = 0; i < count; ++i)
                std::copy_n(&mapped->palette[i * 4], 3, &table[i * 3]);
            bitmap = flash::FDTDefineBitsLossless::colorMapped(mapped->width, mapped->height,
                                                               mapped->colorCount, table, mapped->indices);
        }
        return PictureBitmap{std::move(bitmap), mapped->width, mapped->height};
    }

    const auto& direct = std::get<graphics::TrueColorImage>(image);
    if (direct.width <= 0 || direct.height <= 0)
        return badSize(file, direct.width, direct.height);
    std::unique_ptr<flash::FDT> bitmap;
    if (direct.hasAlpha)
        bitmap = flash::FDTDefineBitsLossless2::trueColor(direct.width, direct.height, direct.pixels);
    else
        bitmap = flash::FDTDefineBitsLossless::trueColor(direct.width, direct.height, direct.pixels);
    return PictureBitmap{std::move(bitmap), direct.width, direct.height};
}

void drawBox(flash::FDTDefineShape3& shape, flash::Twips width, flash::Twips height, std::uint32_t fill)
{
    // The style arrays are finished before any record, so the fill index passed in is valid.
    shape.finishStyleArrays();
    // The pen starts at the top-right corner, because y grows downward. For a 400×200 box it goes
    // (200,-100) to (-200,-100), (-200,100), (200,100) and back to (200,-100).
    shape.addShapeRecord(
        flash::FShapeRecChange::moveTo((width / 2).value(), (-(height / 2)).value(), {.fill0 = fill}));
    addStraightEdge(shape, -width, flash::Twips());
    addStraightEdge(shape, flash::Twips(), height);
    addStraightEdge(shape, width, flash::Twips());
    addStraightEdge(shape, flash::Twips(), -height);
    // The end record closes the shape's record list.
    shape.addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
}

} // namespace

PictureFormat pictureFormatOf(const std::string& name)
{
    // Matches anywhere in the name, JPEG first: "photo.png.jpg" is Jpeg and "my.gifts.png" is Gif.
    const std::string lower = platform::toLowerAscii(name);
    if (lower.find(".jpg") != std::string::npos || lower.find(".jpeg") != std::string::npos)
        return PictureFormat::Jpeg;
    if (lower.find(".gif") != std::string::npos)
        return PictureFormat::Gif;
    if (lower.find(".png") != std::string::npos)
        return PictureFormat::Png;
    return PictureFormat::None;
}

PictureFormat sniffPictureFormat(std::span<const std::uint8_t> bytes)
{
    const auto startsWith = [&](std::initializer_list<std::uint8_t> magic) {
        // The size check comes before the compare, so a file shorter than the signature gives
        // None.
        return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    if (startsWith({0xFF, 0xD8, 0xFF}))
        return PictureFormat::Jpeg;
    if (startsWith({'G', 'I', 'F', '8'}))
        return PictureFormat::Gif;
    if (startsWith({0x89, 'P', 'N', 'G'}))
        return PictureFormat::Png;
    return PictureFormat::None;
}

std::variant<PictureBitmap, std::string> makePictureBitmap(const std::string& file, PictureFormat format)
{
    std::optional<std::vector<std::uint8_t>> bytes = graphics::readFileBytes(file);
    if (!bytes)
        return "image file " + file + " cannot be read";
    // With no format given, a file without a known extension can still be read by its bytes.
    if (format == PictureFormat::None)
        format = sniffPictureFormat(*bytes);
    switch (format) {
    case PictureFormat::Jpeg:
        return jpegBitmap(file, std::move(*bytes));
    case PictureFormat::Gif:
        return gifBitmap(file, std::move(*bytes));
    case PictureFormat::Png:
        return pngBitmap(file, std::move(*bytes));
    case PictureFormat::None:
        // A format still unknown after sniffing falls through to the message below.
        break;
    }
    return "image file " + file + " is no JPEG, GIF or PNG picture";
}

std::unique_ptr<flash::FDTDefineShape3> boxShape(flash::Twips width, flash::Twips height)
{
    // The bounds are centred on the origin: a width of 400 twips spans -200 to 200.
    return std::make_unique<flash::FDTDefineShape3>(
        flash::FRect(-(width / 2), -(height / 2), width / 2, height / 2));
}

void drawPictureBox(flash::FDTDefineShape3& shape, flash::Twips width, flash::Twips height,
                    std::uint16_t bitmapId, int iw, int ih)
{
    // One bitmap pixel is one twip before scaling; the picture's top-left corner is the box's.
    const flash::FMatrix matrix = flash::FMatrix::scaled(bitmapScale(width, iw), bitmapScale(height, ih),
                                                         (-(width / 2)).value(), (-(height / 2)).value());
    const std::uint32_t fill =
        shape.addFillStyle(std::make_unique<flash::FFillStyleBitmap>(false, bitmapId, matrix));
    drawBox(shape, width, height, fill);
}

void drawSubstituteBox(flash::FDTDefineShape3& shape, flash::Twips width, flash::Twips height)
{
    // The substitute fill is half-transparent red with no green or blue.
    const std::uint32_t fill = shape.addSolidFillStyle(flash::FColor(kSubstituteRed, 0, 0, kSubstituteAlpha));
    drawBox(shape, width, height, fill);
}

} // namespace swf
