// What a menu puts around or into each of its items: text properties, a bullet, a fill, a border.
// Only the concrete decorations are ever stored.
#pragma once

#include "platform/SystemColors.h"
#include "ufos/Pobject.h"

#include <memory>

namespace model {

class Actor;
class MenuItem;

class MenuItemDecoration : public ufos::Pobject {
public:
    std::int16_t classId() const override { return 7117; }

    // The width this decoration needs in a part of the item (0 before the text, 1 the text, 2 after
    // it).
    virtual int extent(const MenuItem& item, int part) const = 0;
    // The actor that shows this decoration on the item (null when it shows nothing). Scripts that
    // highlight it are added to the item's group. x0, x1, x2: where the parts begin; y: the top.
    virtual std::unique_ptr<Actor> createActor(MenuItem& item, int x0, int x1, int x2, int y, int width,
                                               int height) = 0;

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
    MiBulletDecoration(std::uint8_t side, platform::ColorRef color) : side_(side), color_(color) {}

    std::int16_t classId() const override { return 7118; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    int extent(const MenuItem& item, int part) const override;
    std::unique_ptr<Actor> createActor(MenuItem& item, int x0, int x1, int x2, int y, int width,
                                       int height) override;

    std::uint8_t side() const { return side_; }
    void setSide(std::uint8_t side) { side_ = side; }
    platform::ColorRef color() const { return color_; }
    void setColor(platform::ColorRef c) { color_ = c; }

private:
    std::uint8_t side_ = kBulletLeft;
    platform::ColorRef color_ = 0xFFFFFF;
};

class MiFillDecoration : public MenuItemDecoration {
public:
    MiFillDecoration() = default;
    MiFillDecoration(platform::ColorRef color, platform::ColorRef highlight)
        : color_(color), highlightColor_(highlight)
    {
    }

    std::int16_t classId() const override { return 7119; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    int extent(const MenuItem& item, int part) const override;
    std::unique_ptr<Actor> createActor(MenuItem& item, int x0, int x1, int x2, int y, int width,
                                       int height) override;

    platform::ColorRef color() const { return color_; }
    void setColor(platform::ColorRef c) { color_ = c; }
    platform::ColorRef highlightColor() const { return highlightColor_; }
    void setHighlightColor(platform::ColorRef c) { highlightColor_ = c; }

private:
    platform::ColorRef color_ = 0;
    platform::ColorRef highlightColor_ = 0;
};

class MiBorderDecoration : public MenuItemDecoration {
public:
    MiBorderDecoration() = default;
    MiBorderDecoration(platform::ColorRef color, std::int32_t width) : color_(color), width_(width) {}

    std::int16_t classId() const override { return 7120; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    int extent(const MenuItem& item, int part) const override;
    std::unique_ptr<Actor> createActor(MenuItem& item, int x0, int x1, int x2, int y, int width,
                                       int height) override;

    platform::ColorRef color() const { return color_; }
    void setColor(platform::ColorRef c) { color_ = c; }
    // The border's width in pixels.
    std::int32_t width() const { return width_; }
    void setWidth(std::int32_t w) { width_ = w; }

private:
    platform::ColorRef color_ = 0;
    std::int32_t width_ = 0;
};

} // namespace model
