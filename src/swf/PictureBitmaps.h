// Picture files as bitmap definitions, and the boxes that draw them: what image actors and image
// cyclers share. JPEG files are embedded as they are (a progressive one converted to baseline
// first), GIF and PNG pictures as zlib-compressed lossless bitmaps.
#pragma once

#include "flash/FDTShapes.h"
#include "flash/FObj.h"
#include "flash/Twips.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>

namespace swf {

enum class PictureFormat { None, Jpeg, Gif, Png };

// By the extensions ".jpg" or ".jpeg", ".gif", ".png" anywhere in the name, in any case, in that order.
PictureFormat pictureFormatOf(const std::string& name);
// By the file's first bytes.
PictureFormat sniffPictureFormat(std::span<const std::uint8_t> bytes);

struct PictureBitmap {
    std::unique_ptr<flash::FDT> bitmap; // made here: it takes the next character id
    int width = 0, height = 0;          // pixels
};

// The file read as a picture of the format; or, when it cannot be shown, the reason (naming the
// file). Warnings about a picture that is shown all the same go out as they are met.
std::variant<PictureBitmap, std::string> makePictureBitmap(const std::string& file, PictureFormat format);

// The fill color of the box drawn for a picture that cannot be shown.
inline constexpr std::uint8_t kSubstituteRed = 255, kSubstituteAlpha = 128;

// A box of width × height twips centred on the origin, filled with the bitmap of iw × ih pixels
// (scaled to the box, its top-left corner at the box's), or with the half-transparent red of a
// picture that cannot be shown. Each finishes the shape.
void drawPictureBox(flash::FDTDefineShape3& shape, flash::Twips width, flash::Twips height,
                    std::uint16_t bitmapId, int iw, int ih);
void drawSubstituteBox(flash::FDTDefineShape3& shape, flash::Twips width, flash::Twips height);

// The shape that either box is drawn into: its bounds, the box centred on the origin.
std::unique_ptr<flash::FDTDefineShape3> boxShape(flash::Twips width, flash::Twips height);

} // namespace swf
