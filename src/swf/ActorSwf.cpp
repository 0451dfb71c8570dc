/*
 * Holds the export logic shared by every actor kind. setDefinition hands the actor's definition to
 * its parent clip (or, for a scene, to the movie) and records its id, depth and size at that
 * moment. place and makePlacement write the first placement. After that, addChange and
 * computeTransform compare the actor's current matrix and alpha with the last ones written and
 * emit only what changed. currentMatrix turns the model's position, size and rotation into a twips
 * matrix whose scale is relative to the recorded size.
 */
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
    // Intensity runs from 0 to 10000 and values outside are clamped. Example: 5000 gives
    // 5000*255/10000 = 127, since integer division drops the half.
    const int clamped = std::clamp<int>(intensity, 0, 10000);
    return static_cast<std::uint8_t>(clamped * 255 / 10000);
}

Rgba rgbaOf(platform::ColorRef color, std::int16_t intensity)
{
    const platform::ColorRef c = platform::resolveColor(color);
    return Rgba{platform::redOf(c), platform::greenOf(c), platform::blueOf(c), alphaOf(intensity)};
}

// Example: 255 gives 255*256/255 = 256, 128 gives 128, and 0 gives 0.
flash::FCXFormWAlpha::Terms multiplyTerms(const Rgba& color)
{
    // 255 becomes 256, 1.0 in 8.8 fixed point.
    auto term = [](std::uint8_t v) { return static_cast<std::int32_t>(v) * 256 / 255; };
    return {term(color.r), term(color.g), term(color.b), term(color.a)};
}

namespace {
// Layers are checked before design actors, so a type matching both gets Layer. Layer adds no
// offset, DesignPosition subtracts the position recorded at definition time, and Own subtracts
// minus half the current size.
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
    // A null definition still records index, size and depth but leaves no id, so makePlacement and
    // addChange later do nothing for this actor.
    definitionId_ = definition ? std::optional<std::uint16_t>(definition->characterId()) : std::nullopt;
    index_ = index;
    // The size at this moment is the reference for all later scaling in currentMatrix.
    natural_ = naturalSize();
    if (origin_ == Origin::DesignPosition) {
        const model::Point p = actor_.getPosition();
        designOrigin_ = {flash::Twips::fromPixels(p.x), flash::Twips::fromPixels(p.y)};
    }
    depth_ = static_cast<std::uint16_t>(depth());
    if (!definition)
        return;
    // Definitions go into the parent's clip, so the parent's sprite_ must already exist; a scene's
    // definition goes to the movie.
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
    // A scene's block is a frame labelled "sf" plus its index (for example "sf2") that places the
    // clip and stops, followed by a frame that removes it and goes back to mainplay, playing.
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
    movie.addObject(flash::FCTRemoveObject2(depth_));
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
    // A first placement always carries the instance name. computeTransform returns nothing for an
    // actor without a parent, so a scene is placed with no matrix or color.
    if (first) {
        std::optional<flash::FString> name;
        if (auto n = instanceName())
            name = flash::FString(*n);
        return flash::FCTPlaceObject2::place(depth_, *definitionId_, t.matrix, t.color, std::move(name));
    }
    // Later placements that change nothing are skipped.
    if (!t.matrix && !t.color)
        return std::nullopt;
    return flash::FCTPlaceObject2::move(depth_, t.matrix, t.color);
}

void ActorSwf::addChange(flash::FDTSprite& clip)
{
    if (!definitionId_)
        return;
    const PlacedMatrix matrix = currentMatrix();
    // Alpha is refreshed from the intensity on each call; the whole color is compared as one
    // packed value.
    color_.a = alphaOf(actor_.currentIntensity());
    const bool moved = !matrix.sameAs(last_);
    const bool recolored = color_.packed() != lastColor_;
    if (!moved && !recolored)
        return;
    flash::FMatrixFields fields;
    if (moved) {
        fields = matrix.fields();
        last_ = matrix;
    }
    flash::FCXFormWAlpha::Terms terms{};
    if (recolored) {
        terms = multiplyTerms(color_);
        lastColor_ = color_.packed();
    }
    // A null pointer tells addMove to leave that part out, so a pure color change writes no
    // matrix.
    clip.addMove(depth_, moved ? &fields : nullptr, recolored ? &terms : nullptr);
}

flash::TwipsSize ActorSwf::naturalSize() const
{
    const model::Point size = actor_.getSize();
    return {flash::Twips::fromPixels(size.x), flash::Twips::fromPixels(size.y)};
}

PixelPoint ActorSwf::currentPosition() const
{
    PixelPoint p;
    actor_.getCurrentPositionF(p.x, p.y);
    return p;
}

PixelPoint ActorSwf::currentSize() const
{
    PixelPoint size;
    actor_.getCurrentSizeF(size.x, size.y);
    return size;
}

flash::TwipsPoint ActorSwf::originOffset(flash::TwipsSize size) const
{
    return {-(size.width / 2), -(size.height / 2)};
}

ActorSwf::PlacedMatrix ActorSwf::currentMatrix() const
{
    const PixelPoint position = currentPosition();
    const PixelPoint size = currentSize();
    const flash::TwipsPoint at{flash::Twips::roundedFromPixels(position.x),
                               flash::Twips::roundedFromPixels(position.y)};
    const flash::TwipsSize box{flash::Twips::roundedFromPixels(size.x),
                               flash::Twips::roundedFromPixels(size.y)};

    const int degrees = actor_.getRotation() + actor_.rotationOffset();
    PlacedMatrix m;
    // Converts degrees to radians. The sum of rotation and offset is an int, so only whole degrees
    // reach this line.
    m.angle = static_cast<float>(degrees * 2 * kPi * (1.0 / 360));

    // The scale from the design size; a design size of zero scales from the current one.
    const auto divisor = [](flash::Twips natural, flash::Twips current) {
        return static_cast<float>(natural.value() != 0 ? natural.value()
                                                       : (current.value() != 0 ? current.value() : 1));
    };
    // Example: a recorded width of 2000 twips and a current 3000 give sx 1.5. With a recorded
    // width of 0 the current width divides itself, giving 1, and with both at 0 the result is 0/1
    // = 0.
    const float sx = static_cast<float>(box.width.value()) / divisor(natural_.width, box.width);
    const float sy = static_cast<float>(box.height.value()) / divisor(natural_.height, box.height);
    if (m.angle != 0.0f) {
        const double cosT = std::cos(static_cast<double>(m.angle));
        const double sinT = std::sin(static_cast<double>(m.angle));
        // Rotation and scale combined: scaleX and scaleY are the cosine times each axis scale, and
        // the skew terms are the sine with opposite signs.
        m.scaleX = static_cast<float>(cosT * sx);
        m.scaleY = static_cast<float>(cosT * sy);
        m.skew0 = static_cast<float>(-sinT * sx);
        m.skew1 = static_cast<float>(sinT * sy);
    } else {
        // An unturned actor (most of them) skips the library's cosine and sine of zero: 1 and 0.
        m.scaleX = sx;
        m.scaleY = sy;
    }

    flash::TwipsPoint origin;
    switch (origin_) {
    case Origin::Layer:
        break;
    case Origin::DesignPosition:
        origin = designOrigin_;
        break;
    case Origin::Own:
        origin = originOffset(box);
        break;
    }
    // Example for Own: x at 200 with a width of 400 gives an origin of -200 and translateX 400.
    m.translation = {at.x - origin.x, at.y - origin.y};
    return m;
}

flash::FMatrixFields ActorSwf::PlacedMatrix::fields() const
{
    // 16.16 fixed point, truncated toward zero: 1.5 becomes 98304.
    const auto fixed = [](float v) { return static_cast<std::int32_t>(v * 65536.0f); };
    const bool turned = angle != 0.0f;
    const bool scaled = scaleX != 1.0f || scaleY != 1.0f;
    flash::FMatrixFields f{.translateX = translation.x.value(), .translateY = translation.y.value()};
    // The scale fields are written for a turned matrix even at scale 1, since they carry the
    // cosine terms. An unscaled, unturned matrix carries only the translation.
    if (turned || scaled) {
        f.hasScale = true;
        f.scaleX = fixed(scaleX);
        f.scaleY = fixed(scaleY);
    }
    if (turned) {
        f.hasRotate = true;
        f.rotateSkew0 = fixed(skew0);
        f.rotateSkew1 = fixed(skew1);
    }
    return f;
}

Transform ActorSwf::computeTransform(bool first)
{
    const PlacedMatrix matrix = currentMatrix();
    color_.a = alphaOf(actor_.currentIntensity());

    Transform t;
    if (!parent_)
        return t;
    // The first placement always carries both matrix and color; later ones carry only what differs
    // from the last written. last_ and lastColor_ are shared with addChange, so both paths compare
    // against the same history.
    if (first || !matrix.sameAs(last_)) {
        t.matrix = flash::FMatrix(matrix.fields());
        last_ = matrix;
    }
    if (first || color_.packed() != lastColor_)
        t.color = makeColorTransform(color_, true);
    return t;
}

flash::FCXFormWAlpha ActorSwf::makeColorTransform(const Rgba& color, bool remember)
{
    // With remember set, the color is recorded as the last written, so the next comparison starts
    // from it.
    if (remember)
        lastColor_ = color.packed();
    return flash::FCXFormWAlpha::multiply(multiplyTerms(color));
}

} // namespace swf
