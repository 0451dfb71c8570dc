/*
 * Persists and plays either a picture sequence or a sound. A sound saves only its prefix and
 * cycling flag. A picture sequence also saves its count, extension, a flag and its period, in that
 * order, and read mirrors write field by field. During play, runScripts advances a picture's frame
 * at most once per period and then runs the base actor's scripts.
 */
#include "model/ImageCycler.h"

#include "model/InstantScript.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

void ImageCycler::write(ufos::ObjOutputStream& out) const
{
    Actor::write(out);
    out.writeBool(isAudio_);
    out.writeString(prefix_);
    if (!isAudio_) {
        out.writeI32(imageCount_);
        out.writeString(extension_);
        out.writeBool(reservedFlag_);
        out.writeI32(period_);
    }
    out.writeBool(cycling_);
}

void ImageCycler::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    Actor::read(in);
    const int v = in.version();
    // Files before version 50 have neither the audio flag nor the cycling flag, so they load as
    // cycling pictures.
    isAudio_ = v >= 50 ? in.readBool() : false;
    prefix_ = in.readString();
    if (!isAudio_) {
        imageCount_ = in.readI32();
        extension_ = in.readString();
        reservedFlag_ = in.readBool();
        period_ = in.readI32();
    }
    cycling_ = v >= 50 ? in.readBool() : true;
}

void ImageCycler::resetForPlay()
{
    Actor::resetForPlay();
    currentPrefix_ = prefix_;
    currentCycling_ = cycling_;
    index_ = 0;
    lastChangeTime_ = 0;
}

bool ImageCycler::acceptsScript(bool timed, int kind) const
{
    // A sound accepts only the instant operations oSetAudio through oLoopAudio, not even the base
    // actor's scripts.
    if (isAudio_)
        return !timed && kind >= oSetAudio && kind <= oLoopAudio;
    return Actor::acceptsScript(timed, kind) || (!timed && kind >= oSetPrefix && kind <= oOffsetFrame);
}

std::string ImageCycler::describe() const
{
    if (isAudio_)
        return "Audio " + prefix_ + "." + extension_;
    return "Image Cycler  " + Actor::describe() + " prefix: " + prefix_ + " ext: " + extension_;
}

void ImageCycler::runScripts(std::int32_t t)
{
    // A sound's index counts its plays and its cycling flag loops it: only pictures cycle.
    if (!isAudio_ && currentCycling_ && static_cast<std::int64_t>(t) - lastChangeTime_ >= period_) {
        ++index_;
        lastChangeTime_ = t;
        if (index_ >= imageCount_)
            index_ = 0;
    }
    Actor::runScripts(t);
}

} // namespace model
