// The export of a designed actor (a menu, or one of its item buttons): a group export.
#pragma once

#include "swf/ActorGroupSwf.h"

namespace swf {

class DesignActorSwf : public ActorGroupSwf {
public:
    using ActorGroupSwf::ActorGroupSwf;
    ~DesignActorSwf() override = default;
};

} // namespace swf
