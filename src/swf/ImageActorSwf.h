// The export of a picture: the image file becomes a bitmap definition in the movie, drawn as the
// bitmap fill of a rectangle the size of the actor's box, centred on the actor's reference point.
// JPEG files are embedded as they are (a progressive one converted to baseline first), GIF and PNG
// pictures as zlib-compressed lossless bitmaps. A picture that cannot be found or read is drawn as
// a half-transparent red box, with the reason on standard error.
#pragma once

#include "swf/ActorSwf.h"
#include "swf/PictureBitmaps.h"

#include "flash/FDTShapes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace model {
class ImageActor;
}

namespace swf {

class ImageActorSwf : public ActorSwf {
public:
    explicit ImageActorSwf(model::ImageActor& actor);

    // Builds the shape, with the bitmap defined in the movie before it, and places it. A name
    // without a known extension (".jpg" or ".jpeg", ".gif", ".png", in any case) makes no
    // definition and the actor is never placed.
    void begin(int index) override;

    // The format handlers: each is given the file found and the shape under construction, and adds
    // the picture's fill (or the substitute) and the rectangle.
    virtual void exportJpeg(const std::string& file, flash::FDTDefineShape3& shape);
    virtual void exportPng(const std::string& file, flash::FDTDefineShape3& shape);
    virtual void exportGif(const std::string& file, flash::FDTDefineShape3& shape);

    // The fill color of the box drawn for a picture that cannot be shown.
    static constexpr std::uint8_t kSubstituteRed = swf::kSubstituteRed,
                                  kSubstituteAlpha = swf::kSubstituteAlpha;

private:
    // The picture's bitmap, defined in the movie, drawn in the box; or the substitute.
    void exportPicture(const std::string& file, PictureFormat format, flash::FDTDefineShape3& shape);
    // The half-transparent red box, with `vemo2swf: warning: ` and the reason on standard error.
    void drawSubstitute(flash::FDTDefineShape3& shape, const std::string& reason);

    flash::Twips width_, height_; // the box
};

} // namespace swf
