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

std::int32_t roundPoint(double v)
{
    return static_cast<std::int32_t>(roundHalfUp(v));
}
} // namespace

void ColorActorSwf::refresh()
{
    updateColour();
    place(false);
}

void ColorActorSwf::updateColour()
{
    const auto& model = static_cast<const model::ColorActor&>(actor_);
    colour_ = rgbaOf(model.getCurrentColor(), model.currentIntensity());
}

// ---- rectangle ----------------------------------------------------------------------------------

RectangleActorSwf::RectangleActorSwf(model::RectangleActor& actor) : ColorActorSwf(actor) {}

void RectangleActorSwf::begin(int index)
{
    const model::Point size = actor_.getSize();
    std::int32_t W = size.x * 20, H = size.y * 20;
    updateColour();
    auto shape = std::make_unique<flash::FDTDefineShape3>(flash::FRect((-W) / 2, (-H) / 2, W / 2, H / 2));
    std::int32_t sx0 = W / 2, sy0 = (-H) / 2;
    const int style = static_cast<const model::RectangleActor&>(actor_).getStyleByte();
    if (style != 0) {
        const std::int32_t L = style * 20;
        const std::int32_t q = L / 2;
        sx0 = std::max(sx0 - q, 0);
        sy0 = std::min(sy0 + q, 0);
        W = std::max(W - 2 * q, 0);
        H = std::max(H - 2 * q, 0);
        const std::uint32_t line = shape->addLineStyle(L, kWhite);
        shape->finishStyleArrays();
        shape->addShapeRecord(flash::FShapeRecChange::moveTo(sx0, sy0, {.line = line}));
    } else {
        const std::uint32_t fill = shape->addSolidFillStyle(kWhite);
        shape->finishStyleArrays();
        shape->addShapeRecord(flash::FShapeRecChange::moveTo(sx0, sy0, {.fill1 = fill}));
    }
    addStraightEdge(*shape, 0, H);
    addStraightEdge(*shape, -W, 0);
    addStraightEdge(*shape, 0, -H);
    addStraightEdge(*shape, W, 0);
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
    start(std::move(shape), index);
}

// ---- ellipse and pie slice ----------------------------------------------------------------------

EllipseActorSwf::EllipseActorSwf(model::EllipseActor& actor) : ColorActorSwf(actor) {}

void EllipseActorSwf::pointAt(float angle, double& x, double& y) const
{
    const int rx = width_ / 2, ry = height_ / 2;
    const double radians = angle * 2 * kPi / 360;
    x = std::cos(radians) * rx;
    y = std::sin(radians) * ry;
}

void EllipseActorSwf::controlOffset(float start, float span, double& x, double& y) const
{
    const int rx = width_ / 2, ry = height_ / 2;
    const double k = std::tan(span * kPi / 360);
    const double radians = start * 2 * kPi / 360;
    x = std::sin(radians) * k * rx;
    y = std::cos(radians) * k * ry;
}

void EllipseActorSwf::addArc(float start, float span)
{
    double cxd = 0, cyd = 0, axd = 0, ayd = 0;
    controlOffset(start, span, cxd, cyd);
    pointAt(start + span, axd, ayd);
    const std::int32_t cx = roundPoint(cxd), cy = roundPoint(cyd);
    const std::int32_t ax = roundPoint(axd), ay = roundPoint(ayd);
    addCurvedEdge(*shape_, -cx, -cy, ax - penX_ + cx, -(ay - penY_ - cy));
    penX_ = ax;
    penY_ = ay;
}

void EllipseActorSwf::begin(int index)
{
    const model::Point size = actor_.getSize();
    width_ = std::max(size.x * 20, 1);
    height_ = std::max(size.y * 20, 1);
    updateColour();
    auto shape = std::make_unique<flash::FDTDefineShape3>(
        flash::FRect(-(width_ / 2), -(height_ / 2), width_ / 2, height_ / 2));
    shape_ = shape.get();
    const std::uint32_t fill = shape->addSolidFillStyle(kWhite);
    shape->finishStyleArrays();

    const int S = static_cast<const model::EllipseActor&>(actor_).arcSweepAngle();
    double px = 0, py = 0;
    if (S == 360) {
        pointAt(0, px, py);
        penX_ = roundPoint(px);
        penY_ = roundPoint(py);
        shape->addShapeRecord(flash::FShapeRecChange::moveTo(penX_, -penY_, {.fill1 = fill}));
    } else {
        pointAt(static_cast<float>(S), px, py);
        penX_ = roundPoint(px);
        penY_ = roundPoint(py);
        shape->addShapeRecord(flash::FShapeRecChange::moveTo(penX_, -penY_, {.fill1 = fill}));
        addStraightEdge(*shape, -penX_, penY_);
        double qx = 0, qy = 0;
        pointAt(0, qx, qy);
        penX_ = roundPoint(qx);
        penY_ = roundPoint(qy);
        addStraightEdge(*shape, penX_, -penY_);
    }
    float angle = 0;
    int left = S;
    while (left > 0) {
        const int span = left > 45 ? 45 : left;
        addArc(angle, static_cast<float>(span));
        angle += static_cast<float>(span);
        left -= span;
    }
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
    shape_ = nullptr;
    start(std::move(shape), index);
}

// ---- polygon and polyline -----------------------------------------------------------------------

ShapeActorSwf::ShapeActorSwf(model::ShapeActor& actor) : ColorActorSwf(actor) {}

void ShapeActorSwf::begin(int index)
{
    auto& model = static_cast<model::ShapeActor&>(actor_);
    const model::Point size = actor_.getSize();
    const std::int32_t W = size.x * 20, H = size.y * 20;
    updateColour();
    model.scaleTo(W, H, false, false);
    const std::vector<model::Point>& points = model.getPixelPoints();

    std::int32_t ox0 = 0, oy0 = 0;
    std::unique_ptr<flash::FDTDefineShape3> shape;
    std::uint32_t fill = 0, line = 0;
    if (!model.isOpen()) {
        ox0 = (-W) / 2;
        oy0 = (-H) / 2;
        shape = std::make_unique<flash::FDTDefineShape3>(flash::FRect(ox0, oy0, ox0 + W, oy0 + H));
        fill = shape->addSolidFillStyle(kWhite);
    } else {
        // The line is 80 twips wide: the bounds take in half of it on every side, and the points
        // stay where they are in the box.
        ox0 = -(W / 2);
        oy0 = -(H / 2);
        shape = std::make_unique<flash::FDTDefineShape3>(
            flash::FRect(ox0 - 40, oy0 - 40, ox0 + W + 40, oy0 + H + 40));
        line = shape->addLineStyle(80, kWhite);
    }
    shape->finishStyleArrays();
    if (!points.empty()) {
        const bool open = model.isOpen();
        const flash::FStyleSelection styles =
            open ? flash::FStyleSelection{.line = line} : flash::FStyleSelection{.fill1 = fill};
        shape->addShapeRecord(flash::FShapeRecChange::moveTo(ox0 + points[0].x, oy0 + points[0].y, styles));
        for (size_t i = 1; i < points.size(); ++i)
            addStraightEdge(*shape, points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        if (!open)
            addStraightEdge(*shape, points[0].x - points.back().x, points[0].y - points.back().y);
    }
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
    start(std::move(shape), index);
}

} // namespace swf
