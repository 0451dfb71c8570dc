#include "model/design/Banner.h"

#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

Banner::~Banner() = default;

void Banner::write(ufos::ObjOutputStream& out) const
{
    DesignActor::write(out);
    if (out.isPlayer())
        return;
    out.writeString(text_);
    out.writeU8(effect_);
    out.writeI32(startTime_);
    out.writeObject(textStyle_.get());
}

void Banner::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    DesignActor::read(in);
    if (in.isPlayer())
        return;
    text_ = in.readString();
    effect_ = in.readU8();
    startTime_ = in.readI32();
    textStyle_ = in.take(in.readObjectAs<TextProperties>());
}

} // namespace model
