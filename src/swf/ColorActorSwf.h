// Exports of the coloured shape kinds: drawn in white, coloured by the placement's colour transform.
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
    // The colour to apply: the model's current colour, alpha from its current intensity.
    virtual void updateColour();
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
    // A quadratic curve for an arc of at most 45 degrees from `start`, spanning `span` degrees.
    virtual void addArc(float start, float span);
    virtual void pointAt(float angle, double& x, double& y) const;
    virtual void controlOffset(float start, float span, double& x, double& y) const;

private:
    flash::FDTDefineShape3* shape_ = nullptr;
    std::int32_t width_ = 0, height_ = 0; // twips
    std::int32_t penX_ = 0, penY_ = 0;    // the last point, y upwards
};

class ShapeActorSwf : public ColorActorSwf {
public:
    explicit ShapeActorSwf(model::ShapeActor& actor);
    void begin(int index) override;
};

} // namespace swf
