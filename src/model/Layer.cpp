/*
 * Stores a layer as its actor group followed by a 32-bit duration, which is read only from version
 * 38 on, so older files keep the default of 10000.
 */
#include "model/Layer.h"

#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <algorithm>

namespace model {

void Layer::write(ufos::ObjOutputStream& out) const
{
    writeLayerPart(out);
}

void Layer::writeLayerPart(ufos::ObjOutputStream& out) const
{
    ActorGroup::write(out);
    out.writeI32(duration_);
}

void Layer::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    ActorGroup::read(in);
    if (in.version() >= 38)
        duration_ = in.readI32();
}

std::int32_t Layer::duration(bool limited) const
{
    // With limited set, a duration of 5000000 gives 3600000.
    return limited ? std::min(duration_, kDurationLimit) : duration_;
}

void Layer::setDuration(std::int32_t ms)
{
    duration_ = ms;
    changed();
}

} // namespace model
