#include "swf/ActorSwf.h"

#include "flash/FObjCollection.h"
#include "flash/FSprite.h"
#include "model/Actor.h"
#include "model/DesignActor.h"
#include "model/DesignLayer.h"
#include "model/Layer.h"
#include "swf/ActorGroupSwf.h"
#include "swf/ExportContext.h"

#include <algorithm>
#include <cmath>

namespace swf {

std::uint8_t alphaOf(std::int16_t intensity)
{
    const int clamped = std::clamp<int>(intensity, 0, 10000);
    return static_cast<std::uint8_t>(clamped * 255 / 10000);
}

Rgba rgbaOf(platform::ColorRef colour, std::int16_t intensity)
{
    const platform::ColorRef c = platform::resolveColor(colour);
    return Rgba{platform::redOf(c), platform::greenOf(c), platform::blueOf(c), alphaOf(intensity)};
}

namespace {
// std::floor, without the library's bit-by-bit version on processors it cannot assume: below 2^52 a
// double converts to an integer exactly, and truncation is the floor or one above it.
double floorOf(double v)
{
    constexpr double kExact = 4503599627370496.0; // 2^52
    if (!(std::fabs(v) < kExact))
        return std::floor(v); // large, infinite or not a number
    const double t = static_cast<double>(static_cast<std::int64_t>(v));
    return t > v ? t - 1.0 : t;
}

ActorSwf::Origin originOf(const model::Actor& actor)
{
    if (dynamic_cast<const model::DesignLayer*>(&actor) || dynamic_cast<const model::Layer*>(&actor))
        return ActorSwf::Origin::Layer;
    if (dynamic_cast<const model::DesignActor*>(&actor))
        return ActorSwf::Origin::DesignPosition;
    return ActorSwf::Origin::Own;
}
} // namespace

ActorSwf::ActorSwf(model::Actor& actor) : actor_(actor), origin_(originOf(actor)) {}

std::string ActorSwf::uniqueName(const model::Actor& object) const
{
    return uniqueActorName(object);
}

const model::Scene* ActorSwf::exportedScene() const
{
    const ActorSwf* top = this;
    while (top->parent_)
        top = top->parent_;
    const auto* scene = dynamic_cast<const SceneSwf*>(top);
    return scene ? &scene->scene() : nullptr;
}

void ActorSwf::start(std::unique_ptr<flash::FDT> definition, int index)
{
    setDefinition(std::move(definition), index);
    place(true);
}

void ActorSwf::setDefinition(std::unique_ptr<flash::FDT> definition, int index)
{
    definitionId_ = definition ? std::optional<std::uint16_t>(definition->characterId()) : std::nullopt;
    index_ = index;
    if (!definition)
        return;
    if (parent_)
        parent_->addDefinition(std::move(definition));
    else
        exportContext().movie->addObject(std::move(definition));
}

void ActorSwf::place(bool first)
{
    if (parent_) {
        parent_->placeChild(*this, first);
        return;
    }
    // A scene: its block in the main timeline, written once.
    const std::optional<flash::FCTPlaceObject2> p = makePlacement(first);
    if (!p)
        return;
    flash::FObjCollection& movie = *exportContext().movie;
    const std::string i = std::to_string(index_);
    movie.addObject(flash::FCTFrameLabel(flash::FString("sf" + i)));
    movie.addObject(*p);
    flash::FCTDoAction stop;
    stop.addAction(std::make_unique<flash::FActionStop>());
    movie.addObject(stop);
    movie.addObject(flash::FCTShowFrame());
    movie.addObject(flash::FCTRemoveObject2(static_cast<std::uint16_t>(depth())));
    flash::FCTDoAction back;
    back.addAction(std::make_unique<flash::FActionPush>(flash::FString("mainplay")));
    back.addAction(std::make_unique<flash::FActionGotoFrame2>(true));
    movie.addObject(back);
    movie.addObject(flash::FCTShowFrame());
}

std::optional<flash::FCTPlaceObject2> ActorSwf::makePlacement(bool first)
{
    if (!definitionId_)
        return std::nullopt;
    Transform t = computeTransform(first);
    const auto depthValue = static_cast<std::uint16_t>(depth());
    if (first) {
        std::optional<flash::FString> name;
        if (auto n = instanceName())
            name = flash::FString(*n);
        return flash::FCTPlaceObject2::place(depthValue, *definitionId_, t.matrix, t.colour, std::move(name));
    }
    if (!t.matrix && !t.colour)
        return std::nullopt;
    return flash::FCTPlaceObject2::move(depthValue, t.matrix, t.colour);
}

void ActorSwf::addChange(flash::FDTSprite& clip)
{
    if (!definitionId_)
        return;
    const Transform t = computeTransform(false);
    if (!t.matrix && !t.colour)
        return;
    clip.addMove(static_cast<std::uint16_t>(depth()), t.matrix ? &*t.matrix : nullptr,
                 t.colour ? &*t.colour : nullptr);
}

void ActorSwf::naturalSize(int& width, int& height) const
{
    model::Point size = actor_.getSize();
    width = size.x;
    height = size.y;
}

void ActorSwf::currentPosition(float& x, float& y) const
{
    actor_.getCurrentPositionF(x, y);
}

void ActorSwf::currentSize(float& width, float& height) const
{
    actor_.getCurrentSizeF(width, height);
}

void ActorSwf::originOffset(int width, int height, int& ox, int& oy) const
{
    ox = -(width / 2);
    oy = -(height / 2);
}

std::int32_t ActorSwf::toTwips(float pixels)
{
    const double v = static_cast<double>(pixels) * 20.0;
    const double f = floorOf(v);
    return static_cast<std::int32_t>(f) + ((v - f) >= 0.5 ? 1 : 0);
}

Transform ActorSwf::computeTransform(bool first)
{
    float x = 0, y = 0, w = 0, h = 0;
    currentPosition(x, y);
    currentSize(w, h);
    const std::int32_t X = toTwips(x), Y = toTwips(y), W = toTwips(w), H = toTwips(h);

    const int degrees = actor_.getRotation() + actor_.rotationOffset();
    const float theta = static_cast<float>(degrees * 2 * kPi * (1.0 / 360));

    int nw = 0, nh = 0;
    naturalSize(nw, nh);
    nw *= 20;
    nh *= 20;
    const float dx = static_cast<float>(nw != 0 ? nw : (W != 0 ? W : 1));
    const float dy = static_cast<float>(nh != 0 ? nh : (H != 0 ? H : 1));
    const float sx = static_cast<float>(W) / dx;
    const float sy = static_cast<float>(H) / dy;

    // An unturned actor (most of them) skips the library's cosine and sine of zero: 1 and 0 exactly.
    const bool turned = theta != 0.0f;
    const double cosT = turned ? std::cos(static_cast<double>(theta)) : 1.0;
    const double sinT = turned ? std::sin(static_cast<double>(theta)) : 0.0;
    const float a = static_cast<float>(cosT * sx);
    const float b = static_cast<float>(cosT * sy);
    const float c = static_cast<float>(-sinT * sx);
    const float e = static_cast<float>(sinT * sy);

    int ox = 0, oy = 0;
    switch (origin_) {
    case Origin::Layer:
        break;
    case Origin::DesignPosition: {
        const model::Point p = actor_.getPosition();
        ox = p.x * 20;
        oy = p.y * 20;
        break;
    }
    case Origin::Own:
        originOffset(W, H, ox, oy);
        break;
    }
    const std::int32_t tx = X - ox;
    const std::int32_t ty = Y - oy;
    const bool hasScale = a != 1.0f || b != 1.0f;
    const bool hasRotate = turned;

    colour_.a = alphaOf(actor_.currentIntensity());

    Transform t;
    if (!parent_)
        return t;
    if (first || a != lastScaleX_ || b != lastScaleY_ || tx != lastX_ || ty != lastY_ ||
        theta != lastAngle_) {
        const auto fixed = [](float v) { return static_cast<std::int32_t>(v * 65536.0f); };
        if (hasRotate)
            t.matrix = flash::FMatrix::scaledAndSkewed(fixed(a), fixed(b), fixed(c), fixed(e), tx, ty);
        else if (hasScale)
            t.matrix = flash::FMatrix::scaled(fixed(a), fixed(b), tx, ty);
        else
            t.matrix = flash::FMatrix::translation(tx, ty);
        lastScaleX_ = a;
        lastScaleY_ = b;
        lastX_ = tx;
        lastY_ = ty;
        lastAngle_ = theta;
    }
    if (first || !sameColour(colour_.packed(), lastColour_))
        t.colour = makeColourTransform(colour_, true);
    return t;
}

flash::FCXFormWAlpha ActorSwf::makeColourTransform(const Rgba& colour, bool remember)
{
    if (remember)
        lastColour_ = colour.packed();
    auto term = [](std::uint8_t v) { return static_cast<std::int32_t>(v) * 256 / 255; };
    return flash::FCXFormWAlpha::multiply({term(colour.r), term(colour.g), term(colour.b), term(colour.a)});
}

} // namespace swf
