/*
 * Keeps a polygon in two forms: normPoints_ in units of 1/10000 of the actor's size, which is what
 * gets streamed, and points_ in pixels, derived from it by scaleTo. scaleTo remembers the last
 * width and height and recomputes only the axes that changed. The -1000000 sentinel set on reading
 * and in resetForPlay makes the next call recompute both axes. Every edit goes through
 * rescaleToDesign, which stretches the points over 0 ... 10000 across their own bounding box and
 * then scales them to the design size.
 */
#include "model/ShapeActor.h"

#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include "ufos/UfosException.h"

#include <algorithm>

namespace model {

void ShapeActor::write(ufos::ObjOutputStream& out) const
{
    ColorActor::write(out);
    // The count is written as 32 bits, but each coordinate is cut to 16 bits.
    out.writeI32(static_cast<std::int32_t>(normPoints_.size()));
    for (const Point& p : normPoints_) {
        out.writeI16(static_cast<std::int16_t>(p.x));
        out.writeI16(static_cast<std::int16_t>(p.y));
    }
    out.writeBool(open_);
}

void ShapeActor::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    ColorActor::read(in);
    const std::int32_t count = in.readI32();
    // A negative count, or more points than the file holds, is a corrupted file.
    if (count < 0)
        throw ufos::UfosException("Corrupted polygon in file");
    in.checkCount(count, 4);
    normPoints_.clear();
    normPoints_.reserve(static_cast<size_t>(std::min(count, kMaxPoints)));
    // Points past kMaxPoints are still read, so the following fields stay in step, but they are
    // not kept.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int16_t x = in.readI16();
        const std::int16_t y = in.readI16();
        if (i < kMaxPoints) // a valid polygon has at most 200 points
            normPoints_.push_back({x, y});
    }
    open_ = in.readBool();
    points_.clear();
    // Pixel points are emptied, and the sentinel makes the next scaleTo rebuild them from the new
    // points.
    lastWidth_ = lastHeight_ = -1000000;
}

void ShapeActor::resetForPlay()
{
    ColorActor::resetForPlay();
    lastWidth_ = lastHeight_ = -1000000;
}

std::string ShapeActor::describe() const
{
    return "Polygon " + colorText();
}

void ShapeActor::setNormPoints(std::vector<Point> points)
{
    // Points beyond kMaxPoints are cut off, and no rescale happens here.
    if (points.size() > static_cast<size_t>(kMaxPoints))
        points.resize(kMaxPoints);
    normPoints_ = std::move(points);
}

Rect ShapeActor::getBoundsOf(int inflate, bool normalised, int skipIndex) const
{
    const std::vector<Point>& points = normalised ? normPoints_ : points_;
    bool any = false;
    Rect r;
    for (size_t i = 0; i < points.size(); ++i) {
        if (static_cast<int>(i) == skipIndex)
            continue;
        const Point& p = points[i];
        // The first point counted seeds the bounds; when no point is counted, r keeps its default
        // value before inflation.
        if (!any) {
            r = {p.x, p.y, p.x, p.y};
            any = true;
        } else {
            r.left = std::min(r.left, p.x);
            r.top = std::min(r.top, p.y);
            r.right = std::max(r.right, p.x);
            r.bottom = std::max(r.bottom, p.y);
        }
    }
    // For example, points (0,0) and (10,5) with inflate 2 give left -2, top -2, right 12 and
    // bottom 7.
    r.left -= inflate;
    r.top -= inflate;
    r.right += inflate;
    r.bottom += inflate;
    return r;
}

void ShapeActor::normalize()
{
    const Rect r = getBoundsOf(0, true, -1);
    // Extents are inclusive: x from 100 to 199 gives w 100, and x 199 maps to 99 * 10000 / 100 =
    // 9900, so the far edge stays below 10000; 64-bit values keep the multiply from overflowing.
    const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left + 1;
    const std::int64_t h = static_cast<std::int64_t>(r.bottom) - r.top + 1;
    for (Point& p : normPoints_) {
        std::int64_t x = static_cast<std::int64_t>(p.x) - r.left;
        std::int64_t y = static_cast<std::int64_t>(p.y) - r.top;
        if (w != 0)
            x = x * 10000 / w;
        if (h != 0)
            y = y * 10000 / h;
        p = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    }
}

void ShapeActor::scaleTo(int width, int height, bool force, bool fitBounds)
{
    const bool widthChanged = width != lastWidth_;
    const bool heightChanged = height != lastHeight_;
    // The remembered size is updated even when nothing is recomputed.
    lastWidth_ = width;
    lastHeight_ = height;
    if (!widthChanged && !heightChanged && !force)
        return;
    std::int64_t sx = 10000, sy = 10000;
    // With fitBounds the divisor is the points' own extent, so normalised x 9900 of extent 9901 at
    // width 200 gives pixel 199; otherwise the divisor is 10000, so x 5000 at width 200 gives 100.
    if (fitBounds) {
        const Rect r = getBoundsOf(0, true, -1);
        sx = static_cast<std::int64_t>(r.right) - r.left + 1;
        sy = static_cast<std::int64_t>(r.bottom) - r.top + 1;
        if (sx == 0)
            sx = 10000;
        if (sy == 0)
            sy = 10000;
    }
    points_.resize(normPoints_.size());
    for (size_t i = 0; i < normPoints_.size(); ++i) {
        // Only an axis whose size changed is recomputed, unless force is set.
        if (widthChanged || force)
            points_[i].x =
                static_cast<std::int32_t>(width * static_cast<std::int64_t>(normPoints_[i].x) / sx);
        if (heightChanged || force)
            points_[i].y =
                static_cast<std::int32_t>(height * static_cast<std::int64_t>(normPoints_[i].y) / sy);
    }
}

void ShapeActor::rescaleToDesign()
{
    normalize();
    scaleTo(width_, height_, true, true);
}

void ShapeActor::setPixelPoints(const std::vector<Point>& points)
{
    normPoints_.clear();
    const size_t n = std::min(points.size(), static_cast<size_t>(kMaxPoints));
    for (size_t i = 0; i < n; ++i) {
        // A zero design size maps every point to 0 instead of dividing.
        const std::int64_t x = width_ ? static_cast<std::int64_t>(points[i].x) * 10000 / width_ : 0;
        const std::int64_t y = height_ ? static_cast<std::int64_t>(points[i].y) * 10000 / height_ : 0;
        normPoints_.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
    }
    // The points are then normalised to their own bounds and scaled back to pixels.
    rescaleToDesign();
}

bool ShapeActor::addPoint(Point normalised, int index)
{
    const int count = static_cast<int>(normPoints_.size());
    // Refused once there are 199 or more points, or when index names no existing point; a valid
    // index inserts before that point, so index 0 puts the new point first.
    if (count > 198 || index >= count)
        return false;
    if (index < 0)
        index = count;
    normPoints_.insert(normPoints_.begin() + index, normalised);
    rescaleToDesign();
    return true;
}

bool ShapeActor::addPixelPoint(Point pixel, int index)
{
    if (width_ == 0 || height_ == 0)
        return false;
    return addPoint({static_cast<std::int32_t>(static_cast<std::int64_t>(pixel.x) * 10000 / width_),
                     static_cast<std::int32_t>(static_cast<std::int64_t>(pixel.y) * 10000 / height_)},
                    index);
}

bool ShapeActor::removePoint(int index)
{
    const int count = static_cast<int>(normPoints_.size());
    // A polygon keeps at least three points: a triangle refuses.
    if (index < 0 || index >= count || count <= 3)
        return false;
    normPoints_.erase(normPoints_.begin() + index);
    rescaleToDesign();
    return true;
}

void ShapeActor::movePoint(int index, int dx, int dy)
{
    // Pixel points are first forced from the current size by plain 1/10000 scaling, so index
    // refers to the same points as in normPoints_.
    scaleTo(width_, height_, true, false);
    if (index < 0 || index >= static_cast<int>(points_.size()))
        return;
    points_[static_cast<size_t>(index)].x += dx;
    points_[static_cast<size_t>(index)].y += dy;
    // The moved point can leave the old box: if it goes to x -5, left is -5, x_ moves 5 to the
    // left, every point shifts 5 to the right, and width_ grows to cover the new bounds.
    const Rect r = getBoundsOf(0, false, -1);
    std::vector<Point> moved = points_;
    for (Point& p : moved) {
        p.x -= r.left;
        p.y -= r.top;
    }
    x_ = static_cast<std::int16_t>(x_ + r.left);
    y_ = static_cast<std::int16_t>(y_ + r.top);
    width_ = static_cast<std::int16_t>(r.right - r.left + 1);
    height_ = static_cast<std::int16_t>(r.bottom - r.top + 1);
    // The shifted points become the new points, relative to the moved and resized actor.
    setPixelPoints(moved);
    changed();
}

} // namespace model
