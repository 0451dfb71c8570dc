/*
 * Serialises a rectangle actor as its colour actor data followed by two signed extras and a style
 * byte; files older than version 35 read the extras as 0, and files older than version 51 the
 * style.
 */
#include "model/RectangleActor.h"

#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

void RectangleActor::write(ufos::ObjOutputStream& out) const
{
    ColorActor::write(out);
    out.writeI8(extraA_);
    out.writeI8(extraB_);
    out.writeU8(style_);
}

void RectangleActor::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    ColorActor::read(in);
    const int v = in.version();
    extraA_ = v >= 35 ? in.readI8() : std::int8_t{0};
    extraB_ = v >= 35 ? in.readI8() : std::int8_t{0};
    style_ = v >= 51 ? in.readU8() : 0;
}

std::string RectangleActor::describe() const
{
    return "Rectangle  " + colorText();
}

} // namespace model
