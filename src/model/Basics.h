// Small value types and helpers shared by the design model.
#pragma once

#include <cmath>
#include <cstdint>

namespace model {

// Rounds to the nearest integer with halves upward, as the player does for positions and values.
// Values beyond the integer range (only damaged files make them) saturate.
inline int roundHalfUp(double x)
{
    const double r = std::floor(x + 0.5);
    if (!(r > -2147483648.0))
        return r != r ? 0 : -2147483647 - 1;
    if (r > 2147483647.0)
        return 2147483647;
    return static_cast<int>(r);
}

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle with exclusive right and bottom; empty when it has no area.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
    bool isEmpty() const { return left >= right || top >= bottom; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // The union; an empty operand does not count.
    Rect unite(const Rect& other) const
    {
        if (isEmpty())
            return other;
        if (other.isEmpty())
            return *this;
        return {left < other.left ? left : other.left, top < other.top ? top : other.top,
                right > other.right ? right : other.right, bottom > other.bottom ? bottom : other.bottom};
    }
};

// Event types the code itself uses.
enum EventType : std::uint8_t {
    kEventPress = 0,
    kEventHighlight = 4,
    kEventRestore = 5,
    kEventSceneStart = 6,
};

// setPosition / setSize modes.
enum SetMode : int {
    kSetRecord = 0,   // records an undoable change, then sets
    kSetSubtract = 1, // subtracts the values (undo)
    kSetAdd = 2,      // adds the values (redo)
};

// Applies a pair of values in one of the setPosition / setSize modes: set them, subtract them
// from the pair, or add them to it.
inline void applySetMode(std::int16_t& a, std::int16_t& b, int x, int y, int mode)
{
    if (mode == kSetSubtract) {
        a = static_cast<std::int16_t>(a - x);
        b = static_cast<std::int16_t>(b - y);
    } else if (mode == kSetAdd) {
        a = static_cast<std::int16_t>(a + x);
        b = static_cast<std::int16_t>(b + y);
    } else {
        a = static_cast<std::int16_t>(x);
        b = static_cast<std::int16_t>(y);
    }
}

// The longest duration: the layer runs until stopped.
constexpr std::int32_t kForever = 2147483647;

} // namespace model
