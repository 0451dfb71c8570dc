// What a menu puts around or into each of its items: text properties, a bullet, a fill, a border.
// Only the concrete decorations are ever stored.
#pragma once

#include "platform/SystemColors.h"
#include "ufos/Pobject.h"

namespace model {

class MenuItemDecoration : public ufos::Pobject {
public:
    std::int16_t classId() const override { return 7117; }

protected:
    MenuItemDecoration() = default;
};

// Which side of the item a bullet sits on.
enum BulletSide : std::uint8_t {
    kBulletLeft = 0,
    kBulletRight = 1,
};

class MiBulletDecoration : public MenuItemDecoration {
public:
    MiBulletDecoration() = default;
    MiBulletDecoration(std::uint8_t side, platform::ColorRef colour) : side_(side), colour_(colour) {}

    std::int16_t classId() const override { return 7118; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    std::uint8_t side() const { return side_; }
    void setSide(std::uint8_t side) { side_ = side; }
    platform::ColorRef colour() const { return colour_; }
    void setColour(platform::ColorRef c) { colour_ = c; }

private:
    std::uint8_t side_ = kBulletLeft;
    platform::ColorRef colour_ = 0xFFFFFF;
};

class MiFillDecoration : public MenuItemDecoration {
public:
    MiFillDecoration() = default;
    MiFillDecoration(platform::ColorRef colour, platform::ColorRef highlight)
        : colour_(colour), highlightColour_(highlight)
    {
    }

    std::int16_t classId() const override { return 7119; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    platform::ColorRef colour() const { return colour_; }
    void setColour(platform::ColorRef c) { colour_ = c; }
    platform::ColorRef highlightColour() const { return highlightColour_; }
    void setHighlightColour(platform::ColorRef c) { highlightColour_ = c; }

private:
    platform::ColorRef colour_ = 0;
    platform::ColorRef highlightColour_ = 0;
};

class MiBorderDecoration : public MenuItemDecoration {
public:
    MiBorderDecoration() = default;
    MiBorderDecoration(platform::ColorRef colour, std::int32_t width) : colour_(colour), width_(width) {}

    std::int16_t classId() const override { return 7120; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    platform::ColorRef colour() const { return colour_; }
    void setColour(platform::ColorRef c) { colour_ = c; }
    // The border's width in pixels.
    std::int32_t width() const { return width_; }
    void setWidth(std::int32_t w) { width_ = w; }

private:
    platform::ColorRef colour_ = 0;
    std::int32_t width_ = 0;
};

} // namespace model
