// A rectangle: filled, or an outline when style (its width in pixels) is not 0.
#pragma once

#include "model/ColorActor.h"

namespace model {

class RectangleActor : public ColorActor {
public:
    RectangleActor() = default;
    // The extras and style stay 0, which gives a filled rectangle with no extras.
    RectangleActor(int x, int y, int width, int height, platform::ColorRef color)
        : ColorActor(x, y, width, height, color)
    {
    }

    std::int16_t classId() const override { return 1115; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    std::string describe() const override;
    void setStyleByte(std::uint8_t style) override { style_ = style; }
    std::uint8_t getStyleByte() const override { return style_; }

    virtual void setExtras(std::int8_t a, std::int8_t b)
    {
        extraA_ = a;
        extraB_ = b;
    }
    virtual std::int8_t getExtraA() const { return extraA_; }
    virtual std::int8_t getExtraB() const { return extraB_; }

private:
    // Written as signed bytes after the colour data; files before version 35 read both as 0.
    std::int8_t extraA_ = 0;
    std::int8_t extraB_ = 0;
    // 0 unless set. It is written last and read only from files of version 51 or later.
    std::uint8_t style_ = 0;
};

} // namespace model
