/*
 * Persists and plays an ellipse. After the color actor's data it stores a style byte and a sweep
 * angle. Attribute aArcSweepAngle reads and writes the current sweep, and playback reset restores
 * that sweep from the design value.
 */
#include "model/EllipseActor.h"

#include "model/Attributes.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

void EllipseActor::write(ufos::ObjOutputStream& out) const
{
    ColorActor::write(out);
    out.writeU8(style_);
    out.writeI16(arcSweepAngle_);
}

void EllipseActor::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    ColorActor::read(in);
    const int v = in.version();
    // Files before version 51 carry no ellipse data, so style 0 and a sweep of 360 are assumed.
    if (v >= 51) {
        style_ = in.readU8();
        if (v < 80)
            rotation_ = in.readI16(); // the rotation lived here before actors had one
        arcSweepAngle_ = in.readI16();
    } else {
        style_ = 0;
        arcSweepAngle_ = 360;
    }
}

void EllipseActor::resetForPlay()
{
    ColorActor::resetForPlay();
    currentArcSweepAngle_ = arcSweepAngle_;
}

bool EllipseActor::acceptsScript(bool timed, int kind) const
{
    return ColorActor::acceptsScript(timed, kind) || (timed && kind == aArcSweepAngle);
}

std::string EllipseActor::describe() const
{
    return "Ellipse  " + colorText();
}

void EllipseActor::setAttribute(std::uint8_t id, std::int16_t value)
{
    if (id == aArcSweepAngle)
        currentArcSweepAngle_ = value;
    else
        ColorActor::setAttribute(id, value);
}

std::int16_t EllipseActor::getAttribute(std::uint8_t id) const
{
    return id == aArcSweepAngle ? currentArcSweepAngle_ : ColorActor::getAttribute(id);
}

} // namespace model
