// Quadratic curves as straight pieces, fine enough that no piece strays more than a tenth of a
// pixel from the curve (coordinates in pixels).
#pragma once

#include "render/Records.h"

#include <algorithm>
#include <cmath>

namespace render {

inline constexpr double kFlatnessPixels = 0.1;
inline constexpr int kLargestCurvePieces = 100;

// Calls lineTo(point) for each piece's end, the curve's end last; the start is not repeated.
template <class LineTo>
void flattenQuadratic(Point from, Point control, Point to, LineTo&& lineTo)
{
    // The largest distance of the curve from its chord is a quarter of |from - 2 control + to|.
    const double dx = from.x - 2 * control.x + to.x, dy = from.y - 2 * control.y + to.y;
    const double deviation = std::sqrt(dx * dx + dy * dy) / 4;
    const double wanted = std::ceil(std::sqrt(deviation / kFlatnessPixels));
    const int pieces =
        std::isfinite(wanted) ? std::clamp(static_cast<int>(wanted), 1, kLargestCurvePieces) : 1;
    for (int i = 1; i < pieces; ++i) {
        const double t = static_cast<double>(i) / pieces, u = 1 - t;
        lineTo(Point{u * u * from.x + 2 * u * t * control.x + t * t * to.x,
                     u * u * from.y + 2 * u * t * control.y + t * t * to.y});
    }
    lineTo(to);
}

} // namespace render
