// Exports of the colored shape kinds: drawn in white, colored by the placement's color transform.
#pragma once

#include "swf/ActorSwf.h"

#include "flash/FDTShapes.h"

namespace model {
class ColorActor;
class EllipseActor;
class RectangleActor;
class ShapeActor;
} // namespace model

namespace swf {

class ColorActorSwf : public ActorSwf {
public:
    using ActorSwf::ActorSwf;
    void refresh() override;
    // The color to apply: the model's current color, alpha from its current intensity.
    virtual void updateColor();
};

class RectangleActorSwf : public ColorActorSwf {
public:
    explicit RectangleActorSwf(model::RectangleActor& actor);
    void begin(int index) override;
};

class EllipseActorSwf : public ColorActorSwf {
public:
    explicit EllipseActorSwf(model::EllipseActor& actor);
    void begin(int index) override;
    // A point of the outline in twips from the centre, y upwards, before rounding.
    struct Offset {
        double x = 0, y = 0;
    };
    // A quadratic curve for an arc of at most 45 degrees from `start`, spanning `span` degrees.
    virtual void addArc(float start, float span);
    // The point of the outline at `angle` degrees.
    virtual Offset pointAt(float angle) const;
    // The control point of the arc from `start` spanning `span` degrees, from the arc's start.
    virtual Offset controlOffset(float start, float span) const;

private:
    void movePen(Offset point);

    flash::FDTDefineShape3* shape_ = nullptr;
    flash::Twips width_, height_;
    flash::Twips penX_, penY_; // the last point, y upwards
};

class ShapeActorSwf : public ColorActorSwf {
public:
    explicit ShapeActorSwf(model::ShapeActor& actor);
    void begin(int index) override;
};

} // namespace swf
