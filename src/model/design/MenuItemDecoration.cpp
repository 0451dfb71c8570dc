#include "model/design/MenuItemDecoration.h"

#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

void MiBulletDecoration::write(ufos::ObjOutputStream& out) const
{
    out.writeU8(side_);
    out.writeU32(colour_);
}

void MiBulletDecoration::read(ufos::ObjInputStream& in)
{
    side_ = in.readU8();
    colour_ = in.readU32();
}

void MiFillDecoration::write(ufos::ObjOutputStream& out) const
{
    out.writeU32(colour_);
    out.writeU32(highlightColour_);
}

void MiFillDecoration::read(ufos::ObjInputStream& in)
{
    colour_ = in.readU32();
    highlightColour_ = in.readU32();
}

void MiBorderDecoration::write(ufos::ObjOutputStream& out) const
{
    out.writeU32(colour_);
    out.writeI32(width_);
}

void MiBorderDecoration::read(ufos::ObjInputStream& in)
{
    colour_ = in.readU32();
    width_ = in.readI32();
}

} // namespace model
