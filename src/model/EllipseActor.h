// An ellipse, or an arc of one (attribute 8 drives the sweep angle).
#pragma once

#include "model/ColorActor.h"

namespace model {

// A color actor with a style byte and an arc sweep. arcSweepAngle_ is the design value that is
// saved, and currentArcSweepAngle_ is the played value that timed scripts change through
// setAttribute.
class EllipseActor : public ColorActor {
public:
    EllipseActor() = default;
    EllipseActor(int x, int y, int width, int height, platform::ColorRef color)
        : ColorActor(x, y, width, height, color)
    {
    }

    std::int16_t classId() const override { return 1116; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    void resetForPlay() override;
    bool acceptsScript(bool timed, int kind) const override;
    std::string describe() const override;
    void setAttribute(std::uint8_t id, std::int16_t value) override;
    std::int16_t getAttribute(std::uint8_t id) const override;
    // These override the color actor's no-op style hooks, so the style byte is kept and written.
    void setStyleByte(std::uint8_t style) override { style_ = style; }
    std::uint8_t getStyleByte() const override { return style_; }

    std::int16_t arcSweepAngle() const { return arcSweepAngle_; }
    void setArcSweepAngle(std::int16_t a) { arcSweepAngle_ = a; }
    std::int16_t currentArcSweepAngle() const { return currentArcSweepAngle_; }

private:
    std::uint8_t style_ = 0;
    // This 360 default is also the sweep that files older than version 51 load with.
    std::int16_t arcSweepAngle_ = 360;
    // It matches the design default, so an actor that has not yet been reset for play still shows
    // the full sweep.
    std::int16_t currentArcSweepAngle_ = 360;
};

} // namespace model
