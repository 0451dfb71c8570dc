/*
 * Draws rectangles, ellipses or pie slices, and polygons or polylines as white DefineShape3
 * definitions in twips, centred on the origin. The placement's color transform then colors them.
 * Each begin takes the actor's design size, sets color_ through updateColor, writes the shape
 * records with edges given as deltas, and passes the shape to start. refresh brings the color up
 * to date on every frame before placing.
 */
#include "swf/ColorActorSwf.h"

#include "model/EllipseActor.h"
#include "model/RectangleActor.h"
#include "model/ShapeActor.h"
#include "platform/SystemColors.h"
#include "swf/ShapeEdges.h"
#include "swf/Timing.h"

#include <algorithm>
#include <cmath>

namespace swf {

namespace {
const flash::FColor kWhite(255, 255, 255, 255);

// Rounds half up to whole twips, so every curved edge is made of integer deltas.
flash::Twips roundPoint(double v)
{
    return flash::Twips(static_cast<std::int32_t>(roundHalfUp(v)));
}
} // namespace

void ColorActorSwf::refresh()
{
    // updateColor runs first so that color_ holds the current color and intensity when
    // place(false) makes this frame's placement.
    updateColor();
    place(false);
}

void ColorActorSwf::updateColor()
{
    const auto& model = static_cast<const model::ColorActor&>(actor_);
    color_ = rgbaOf(model.getCurrentColor(), model.currentIntensity());
}

// ---- rectangle ----------------------------------------------------------------------------------

RectangleActorSwf::RectangleActorSwf(model::RectangleActor& actor) : ColorActorSwf(actor) {}

void RectangleActorSwf::begin(int index)
{
    using flash::Twips;
    const model::Point size = actor_.getSize();
    Twips W = Twips::fromPixels(size.x), H = Twips::fromPixels(size.y);
    updateColor();
    // The bounds are centred on the origin: W = 200 and H = 120 twips give -100,-60 to 100,60.
    auto shape = std::make_unique<flash::FDTDefineShape3>(flash::FRect((-W) / 2, (-H) / 2, W / 2, H / 2));
    // The pen starts at the top-right corner, with y growing downwards. The four edges then go
    // down H, left W, up H and right W, which brings the path back to the start.
    Twips sx0 = W / 2, sy0 = (-H) / 2;
    const int style = static_cast<const model::RectangleActor&>(actor_).getStyleByte();
    if (style != 0) {
        // A frame of `style` pixels: the line runs along the middle of the frame, inside the box.
        const Twips L = Twips::fromPixels(style);
        // For W = 200 and L = 40 twips, q = 20, so the start moves to x = 80 and W becomes 160.
        // The path then spans -80 to 80, and the 40-twip line reaches out to -100 and 100. The
        // clamps keep a line wider than the box from making negative sizes.
        const Twips q = L / 2;
        sx0 = std::max(sx0 - q, Twips());
        sy0 = std::min(sy0 + q, Twips());
        W = std::max(W - q * 2, Twips());
        H = std::max(H - q * 2, Twips());
        // A framed rectangle gets only a line style and no fill, so only its outline is drawn.
        const std::uint32_t line = shape->addLineStyle(L.value(), kWhite);
        shape->finishStyleArrays();
        shape->addShapeRecord(flash::FShapeRecChange::moveTo(sx0.value(), sy0.value(), {.line = line}));
    } else {
        const std::uint32_t fill = shape->addSolidFillStyle(kWhite);
        shape->finishStyleArrays();
        shape->addShapeRecord(flash::FShapeRecChange::moveTo(sx0.value(), sy0.value(), {.fill1 = fill}));
    }
    addStraightEdge(*shape, Twips(), H);
    addStraightEdge(*shape, -W, Twips());
    addStraightEdge(*shape, Twips(), -H);
    addStraightEdge(*shape, W, Twips());
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
    start(std::move(shape), index);
}

// ---- ellipse and pie slice ----------------------------------------------------------------------

EllipseActorSwf::EllipseActorSwf(model::EllipseActor& actor) : ColorActorSwf(actor) {}

EllipseActorSwf::Offset EllipseActorSwf::pointAt(float angle) const
{
    // The radii come from whole twips, so width_ = 200 and height_ = 100 give rx = 100 and ry =
    // 50. Angle 90 then gives about (0, 50), the top of the ellipse with y upwards.
    const int rx = (width_ / 2).value(), ry = (height_ / 2).value();
    const double radians = angle * 2 * kPi / 360;
    return {std::cos(radians) * rx, std::sin(radians) * ry};
}

EllipseActorSwf::Offset EllipseActorSwf::controlOffset(float start, float span) const
{
    const int rx = (width_ / 2).value(), ry = (height_ / 2).value();
    // k is tan(span/2), which scales the tangent at the arc's start out to where it meets the
    // tangent at the arc's end. For span 45, k ≈ 0.414.
    const double k = std::tan(span * kPi / 360);
    const double radians = start * 2 * kPi / 360;
    return {std::sin(radians) * k * rx, std::cos(radians) * k * ry};
}

void EllipseActorSwf::addArc(float start, float span)
{
    const Offset control = controlOffset(start, span);
    const Offset anchor = pointAt(start + span);
    const flash::Twips cx = roundPoint(control.x), cy = roundPoint(control.y);
    const flash::Twips ax = roundPoint(anchor.x), ay = roundPoint(anchor.y);
    // The control delta is (-cx, -cy), with y already flipped for the shape. The anchor delta is
    // measured from the control point. The pen then keeps the rounded anchor, so rounding errors
    // do not build up from one arc to the next.
    addCurvedEdge(*shape_, -cx, -cy, ax - penX_ + cx, -(ay - penY_ - cy));
    penX_ = ax;
    penY_ = ay;
}

void EllipseActorSwf::movePen(Offset point)
{
    penX_ = roundPoint(point.x);
    penY_ = roundPoint(point.y);
}

void EllipseActorSwf::begin(int index)
{
    using flash::Twips;
    const model::Point size = actor_.getSize();
    // A zero or negative size is raised to one twip.
    width_ = std::max(Twips::fromPixels(size.x), Twips(1));
    height_ = std::max(Twips::fromPixels(size.y), Twips(1));
    updateColor();
    auto shape = std::make_unique<flash::FDTDefineShape3>(
        flash::FRect(-(width_ / 2), -(height_ / 2), width_ / 2, height_ / 2));
    shape_ = shape.get();
    const std::uint32_t fill = shape->addSolidFillStyle(kWhite);
    shape->finishStyleArrays();

    // y grows upwards in the arcs' arithmetic, downwards in the shape.
    const int S = static_cast<const model::EllipseActor&>(actor_).arcSweepAngle();
    // A full ellipse starts at angle 0. A slice starts on the outline at angle S, draws a straight
    // edge to the centre and another out to angle 0, and its arcs from 0 to S then close the path.
    // For example, S = 90 gives top, then centre, then right, then an arc back to the top.
    if (S == 360) {
        movePen(pointAt(0));
        shape->addShapeRecord(
            flash::FShapeRecChange::moveTo(penX_.value(), (-penY_).value(), {.fill1 = fill}));
    } else {
        movePen(pointAt(static_cast<float>(S)));
        shape->addShapeRecord(
            flash::FShapeRecChange::moveTo(penX_.value(), (-penY_).value(), {.fill1 = fill}));
        addStraightEdge(*shape, -penX_, penY_);
        movePen(pointAt(0));
        addStraightEdge(*shape, penX_, -penY_);
    }
    float angle = 0;
    int left = S;
    // Each quadratic covers at most 45 degrees. S = 100 gives spans of 45, 45 and 10 that start at
    // 0, 45 and 90.
    while (left > 0) {
        const int span = left > 45 ? 45 : left;
        addArc(angle, static_cast<float>(span));
        angle += static_cast<float>(span);
        left -= span;
    }
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
    // shape_ is used only by addArc during begin. It is cleared before start takes ownership of
    // the shape.
    shape_ = nullptr;
    start(std::move(shape), index);
}

// ---- polygon and polyline -----------------------------------------------------------------------

ShapeActorSwf::ShapeActorSwf(model::ShapeActor& actor) : ColorActorSwf(actor) {}

void ShapeActorSwf::begin(int index)
{
    using flash::Twips;
    auto& model = static_cast<model::ShapeActor&>(actor_);
    const model::Point size = actor_.getSize();
    const Twips W = Twips::fromPixels(size.x), H = Twips::fromPixels(size.y);
    updateColor();
    // The points scaled to the box, in twips.
    model.scaleTo(W.value(), H.value(), false, false);
    const std::vector<model::Point>& points = model.getPixelPoints();
    const auto x = [&](std::size_t i) { return Twips(points[i].x); };
    const auto y = [&](std::size_t i) { return Twips(points[i].y); };

    Twips ox0, oy0;
    std::unique_ptr<flash::FDTDefineShape3> shape;
    std::uint32_t fill = 0, line = 0;
    // A closed shape is filled and its bounds are exactly the box. An open shape is only stroked,
    // so its bounds grow by half the line on each side.
    if (!model.isOpen()) {
        ox0 = (-W) / 2;
        oy0 = (-H) / 2;
        shape = std::make_unique<flash::FDTDefineShape3>(flash::FRect(ox0, oy0, ox0 + W, oy0 + H));
        fill = shape->addSolidFillStyle(kWhite);
    } else {
        // The line is 80 twips wide: the bounds take in half of it on every side, and the points
        // stay where they are in the box.
        constexpr Twips kLine(80);
        ox0 = -(W / 2);
        oy0 = -(H / 2);
        shape = std::make_unique<flash::FDTDefineShape3>(
            flash::FRect(ox0 - kLine / 2, oy0 - kLine / 2, ox0 + W + kLine / 2, oy0 + H + kLine / 2));
        line = shape->addLineStyle(kLine.value(), kWhite);
    }
    shape->finishStyleArrays();
    // With no points, the shape holds only its end record.
    if (!points.empty()) {
        const bool open = model.isOpen();
        const flash::FStyleSelection styles =
            open ? flash::FStyleSelection{.line = line} : flash::FStyleSelection{.fill1 = fill};
        shape->addShapeRecord(
            flash::FShapeRecChange::moveTo((ox0 + x(0)).value(), (oy0 + y(0)).value(), styles));
        // Each edge is the difference between consecutive points. A closed shape adds one more
        // edge from the last point back to the first.
        for (size_t i = 1; i < points.size(); ++i)
            addStraightEdge(*shape, x(i) - x(i - 1), y(i) - y(i - 1));
        if (!open)
            addStraightEdge(*shape, x(0) - x(points.size() - 1), y(0) - y(points.size() - 1));
    }
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
    start(std::move(shape), index);
}

} // namespace swf
