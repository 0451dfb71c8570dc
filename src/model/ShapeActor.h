// A polygon (or open polyline): normalised points in 1/10000 of the actor's size, scaled to pixels
// on demand.
#pragma once

#include "model/ColorActor.h"

#include <vector>

namespace model {

class ShapeActor : public ColorActor {
public:
    static constexpr int kMaxPoints = 200;

    ShapeActor() = default;
    ShapeActor(int x, int y, int width, int height, platform::ColorRef color)
        : ColorActor(x, y, width, height, color)
    {
    }

    std::int16_t classId() const override { return 1157; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    void resetForPlay() override;
    std::string describe() const override;

    // Inserts a normalised point at index (negative: appends). False when refused.
    virtual bool addPoint(Point normalised, int index);
    virtual bool addPixelPoint(Point pixel, int index);
    // Takes at most 200 pixel points of the design size.
    virtual void setPixelPoints(const std::vector<Point>& points);
    virtual bool removePoint(int index);
    // The bounds (inclusive) of the normalised or pixel points, skipping one index, inflated.
    virtual Rect getBoundsOf(int inflate, bool normalised, int skipIndex) const;
    virtual const std::vector<Point>& getPixelPoints() const { return points_; }
    virtual void movePoint(int index, int dx, int dy);
    virtual void scaleTo(int width, int height, bool force, bool fitBounds);
    virtual void normalize();

    const std::vector<Point>& normPoints() const { return normPoints_; }
    void setNormPoints(std::vector<Point> points);
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }

private:
    void rescaleToDesign();

    bool open_ = false;
    std::vector<Point> points_;
    std::vector<Point> normPoints_;
    std::int32_t lastWidth_ = -1000000;
    std::int32_t lastHeight_ = -1000000;
};

} // namespace model
