// A glyph's path in movie units, built item by item from the converted outline, and turned into
// the glyph shape of a font definition.
#pragma once

#include "flash/FDTShapes.h"

#include <cstdint>
#include <vector>

namespace swf {

class HFGlyph {
public:
    // A straight item whose x and y are both this marks a lifted pen: the next item is an absolute
    // move to the start of the next contour.
    static constexpr std::int32_t kPenUp = -32000;

    struct Item {
        bool straight = true;                    // a straight edge or a move; false: a curve
        std::int32_t x = 0, y = 0;               // anchor (a delta, or absolute for moves)
        std::int32_t controlX = 0, controlY = 0; // curves only
        bool operator==(const Item&) const = default;
    };

    // A path that starts at (x, y).
    HFGlyph(std::int32_t x, std::int32_t y);

    void addStraight(std::int32_t dx, std::int32_t dy);
    void addCurve(std::int32_t controlDx, std::int32_t controlDy, std::int32_t anchorDx,
                  std::int32_t anchorDy);
    // The marker, then the absolute start of the next contour.
    void penUpMoveTo(std::int32_t x, std::int32_t y);

    const std::vector<Item>& items() const { return items_; } // the first is the start point
    std::int32_t left() const { return left_; }
    std::int32_t top() const { return top_; }
    std::int32_t right() const { return right_; }
    std::int32_t bottom() const { return bottom_; }

    // The glyph shape: a move with fill style 1, the edges, a move after each lifted pen, the end.
    flash::FShape toShape() const;

private:
    void include(std::int32_t x, std::int32_t y);

    std::vector<Item> items_;
    std::int32_t penX_ = 0, penY_ = 0;
    std::int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

} // namespace swf
