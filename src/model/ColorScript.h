// A timed script that changes a color actor's current color to a target color.
#pragma once

#include "model/TimedScript.h"
#include "platform/SystemColors.h"

namespace model {

class ColorActor;

class ColorScript : public TimedScript {
public:
    ColorScript() : TimedScript(2) {}
    explicit ColorScript(platform::ColorRef color) : TimedScript(2), color_(color) {}

    std::int16_t classId() const override { return 1148; }
    std::string describe() const override;
    void readOperands(ufos::ObjInputStream& in) override;
    void writeOperands(ufos::ObjOutputStream& out) const override;
    void begin() override;
    void apply(std::int32_t t) override;
    int direction() const override { return 0; }
    // Each channel from `from` to `to` at time t, rounded.
    virtual platform::ColorRef evaluateColor(platform::ColorRef from, platform::ColorRef to,
                                             std::int32_t t) const;

    platform::ColorRef color() const { return color_; }
    void setColor(platform::ColorRef c) { color_ = c; }
    platform::ColorRef startColor() const { return startColor_; }

private:
    // The target as a color actor (null for another kind): looked up when the script begins, and
    // again only if the target has changed since, not in every frame.
    ColorActor* coloredActor(bool lookUp);

    platform::ColorRef color_ = 0;
    platform::ColorRef startColor_ = 0;
    Actor* lookedUp_ = nullptr;
    ColorActor* colored_ = nullptr;
};

} // namespace model
