/*
 * Persists and plays a picture actor. A file name, a flag and a transparency flag follow the base
 * actor's data. Playback reset restores the current file name, which instant set-image scripts
 * replace, and marks the image as shown.
 */
#include "model/ImageActor.h"

#include "model/InstantScript.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

void ImageActor::write(ufos::ObjOutputStream& out) const
{
    Actor::write(out);
    out.writeString(fileName_);
    out.writeBool(flagA_);
    out.writeBool(transparent_);
}

void ImageActor::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    Actor::read(in);
    fileName_ = in.readString();
    flagA_ = in.readBool();
    // Older files marked a picture transparent by giving it a partial intensity.
    transparent_ = in.version() >= 57 ? in.readBool() : (intensity_ != 0 && intensity_ != 10000);
}

void ImageActor::resetForPlay()
{
    Actor::resetForPlay();
    currentFileName_ = fileName_;
    imageShown_ = true;
}

bool ImageActor::acceptsScript(bool timed, int kind) const
{
    return Actor::acceptsScript(timed, kind) || (!timed && kind == oSetImage);
}

std::string ImageActor::describe() const
{
    return "Image  " + Actor::describe() +
           " file: " + (fileName_.empty() ? std::string("[no file]") : fileName_);
}

} // namespace model
