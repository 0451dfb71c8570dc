// An actor with a color (design and current), the base of shapes and text.
#pragma once

#include "model/Actor.h"
#include "platform/SystemColors.h"

namespace model {

class ColorActor : public Actor {
public:
    ColorActor() = default;
    ColorActor(int x, int y, int width, int height, platform::ColorRef color)
        : Actor(x, y, width, height), currentColor_(color), color_(color)
    {
    }

    std::int16_t classId() const override { return 1123; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    void resetForPlay() override;
    bool acceptsScript(bool timed, int kind) const override;
    std::string describe() const override;

    // The current color blended with the background by the current intensity (preview only).
    virtual platform::ColorRef shownColor() const;
    virtual void setColor(platform::ColorRef c) { color_ = c; }
    virtual platform::ColorRef getColor() const { return color_; }
    virtual void setCurrentColor(platform::ColorRef c) { currentColor_ = c; }
    virtual platform::ColorRef getCurrentColor() const { return currentColor_; }
    virtual void setStyleByte(std::uint8_t) {}
    virtual std::uint8_t getStyleByte() const { return 0; }

protected:
    // "%s  color: (%d, %d, %d)" without the kind's prefix.
    std::string colorText() const;

    platform::ColorRef currentColor_ = 0;
    platform::ColorRef color_ = 0;
};

} // namespace model
