// A group of actors with a duration; scenes are layers whose children are layers.
#pragma once

#include "model/ActorGroup.h"

namespace model {

class Layer : public ActorGroup {
public:
    // The duration that duration(true) does not exceed (the preview's limit).
    static constexpr std::int32_t kDurationLimit = 3600000;

    Layer() = default;
    Layer(int x, int y, int width, int height) : ActorGroup(x, y, width, height) {}

    std::int16_t classId() const override { return 1138; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    // Milliseconds; kForever runs until stopped. With limited, at most kDurationLimit.
    virtual std::int32_t duration(bool limited) const;
    virtual void setDuration(std::int32_t ms);

protected:
    void writeLayerPart(ufos::ObjOutputStream& out) const;
    std::int32_t duration_ = 10000;
};

} // namespace model
