// The layers of a scene: its main layer and the production's common layers.
#pragma once

#include "model/DesignActor.h"

#include <string>

namespace model {

class DesignLayer : public DesignActor {
public:
    DesignLayer() : DesignActor(0, 0, 32000, 32000) {}
    explicit DesignLayer(const std::string& name) : DesignLayer() { setName(name); }

    std::int16_t classId() const override { return 7116; }
    // A layer takes no scripts itself.
    bool acceptsScript(bool timed, int kind) const override { return false; }
    bool autoFits() const override { return false; }
};

} // namespace model
