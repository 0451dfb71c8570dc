/*
 * Builds a glyph's path item by item and turns it into a glyph shape. The constructor records the
 * absolute start point. addStraight and addCurve append deltas and advance the pen. penUpMoveTo
 * appends the marker and then an absolute start point. Each of these widens the bounding box to
 * the new pen position. toShape then replays the items in order: a first move carrying fill style
 * 1, a plain move after each marker, the non-zero edges, and an end record.
 */
#include "swf/HFGlyph.h"

#include <algorithm>
#include <memory>

namespace swf {

HFGlyph::HFGlyph(std::int32_t x, std::int32_t y)
    : penX_(x), penY_(y), left_(x), top_(y), right_(x), bottom_(y)
{
    items_.reserve(8);
    // This start item means items_ is never empty, which toShape relies on when it reads front()
    // without a check.
    items_.push_back({true, x, y, 0, 0});
}

void HFGlyph::include(std::int32_t x, std::int32_t y)
{
    left_ = std::min(left_, x);
    top_ = std::min(top_, y);
    right_ = std::max(right_, x);
    bottom_ = std::max(bottom_, y);
}

void HFGlyph::addStraight(std::int32_t dx, std::int32_t dy)
{
    items_.push_back({true, dx, dy, 0, 0});
    penX_ += dx;
    penY_ += dy;
    include(penX_, penY_);
}

void HFGlyph::addCurve(std::int32_t controlDx, std::int32_t controlDy, std::int32_t anchorDx,
                       std::int32_t anchorDy)
{
    items_.push_back({false, anchorDx, anchorDy, controlDx, controlDy});
    penX_ += controlDx + anchorDx;
    penY_ += controlDy + anchorDy;
    // Only pen positions widen the box, so a curve's control point can lie outside
    // left/top/right/bottom.
    include(penX_, penY_);
}

void HFGlyph::penUpMoveTo(std::int32_t x, std::int32_t y)
{
    items_.push_back({true, kPenUp, kPenUp, 0, 0});
    items_.push_back({true, x, y, 0, 0});
    penX_ = x;
    penY_ = y;
    include(x, y);
}

flash::FShape HFGlyph::toShape() const
{
    flash::FShape shape;
    const Item& start = items_.front();
    shape.addRecord(flash::FShapeRecChange::moveTo(start.x, start.y, {.fill1 = 1, .line = 0}));
    for (size_t i = 1; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.straight && item.x == kPenUp && item.y == kPenUp && i + 1 < items_.size()) {
            // The index is advanced past the absolute item that follows the marker, so that item
            // is not replayed as a delta edge.
            const Item& to = items_[++i];
            shape.addRecord(flash::FShapeRecChange::moveTo(to.x, to.y));
        } else if (item.straight) {
            // A zero-length straight item adds no record.
            if (item.x != 0 || item.y != 0)
                shape.addRecord(std::make_unique<flash::FShapeRecEdgeStraight>(item.x, item.y));
        } else if (item.controlX == 0 && item.controlY == 0 && item.x == 0 && item.y == 0) {
            // A curve whose control and anchor deltas are all zero is dropped, like a zero-length
            // straight edge.
            continue;
        } else {
            shape.addRecord(
                std::make_unique<flash::FShapeRecEdgeCurved>(item.controlX, item.controlY, item.x, item.y));
        }
    }
    shape.addRecord(std::make_unique<flash::FShapeRecEnd>());
    return shape;
}

} // namespace swf
