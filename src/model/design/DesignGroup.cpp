#include "model/design/DesignGroup.h"

#include "ufos/ObjInputStream.h"

namespace model {

DesignGroup::DesignGroup(const std::string& name) : DesignActor(0, 0, 32000, 32000)
{
    setName(name);
}

void DesignGroup::write(ufos::ObjOutputStream& out) const
{
    DesignActor::write(out);
}

void DesignGroup::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    DesignActor::read(in);
    // Before the handler stored its own name, a group kept it here.
    if (in.version() < 64 && !in.isPlayer())
        setName(in.readString());
}

} // namespace model
