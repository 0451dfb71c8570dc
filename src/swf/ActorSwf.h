// The export of one model actor: a definition drawn once around the actor's centre at its design
// size, and a placement in the parent's clip that is updated frame by frame with a matrix and a
// color transform whenever the actor's current values change.
#pragma once

#include "flash/FControlTags.h"
#include "flash/FObj.h"
#include "flash/FRecords.h"
#include "flash/Twips.h"
#include "platform/SystemColors.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace flash {
class FDTSprite;
}

namespace model {
class Actor;
class Scene;
} // namespace model

namespace swf {

class ActorGroupSwf;

// The common base of every export object and of the production's export; it holds nothing.
class SEventHandlerSwf {
public:
    virtual ~SEventHandlerSwf() = default;
};

struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    std::uint32_t packed() const
    {
        return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
               (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
    }
};

constexpr double kPi = 3.141592653589793;

// The alpha of an intensity in hundredths of a percent; intensities outside 0 to 10000 are clamped.
std::uint8_t alphaOf(std::int16_t intensity);

// A Windows color (system colors resolved) with the alpha of an intensity.
Rgba rgbaOf(platform::ColorRef color, std::int16_t intensity);

// The multiply terms (8.8 fixed point) that color white as `color`: red, green, blue, alpha.
flash::FCXFormWAlpha::Terms multiplyTerms(const Rgba& color);

struct Transform {
    std::optional<flash::FMatrix> matrix;
    std::optional<flash::FCXFormWAlpha> color;
};

// A point or a size in pixels, with fractions: the model's current values.
struct PixelPoint {
    float x = 0, y = 0;
};

class ActorSwf : public SEventHandlerSwf {
public:
    // Where the placement's origin lies, which follows from the model actor's kind alone.
    enum class Origin {
        Layer,          // at the layer's origin
        DesignPosition, // at the design actor's position
        Own,            // wherever originOffset puts it
    };

    explicit ActorSwf(model::Actor& actor);
    ActorSwf(const ActorSwf&) = delete;
    ActorSwf& operator=(const ActorSwf&) = delete;

    // Builds the definition and the first placement; index is the position among the parent's
    // exported children, and the depth of the placement.
    virtual void begin(int index) = 0;
    // Whether the export counts among its clip's numbered children. Those that do not (image cyclers
    // and sounds) are numbered after all of them, so that adding them moves no other actor's depth
    // or instance name.
    virtual bool takesIndex() const { return true; }
    // The scene's last frame is being written into sceneClip: what still plays is stopped there.
    virtual void sceneEnding(ActorGroupSwf& sceneClip) {}
    virtual std::string uniqueName(const model::Actor& object) const;
    virtual int depth() const { return index_; }
    // setDefinition, then the first placement.
    virtual void start(std::unique_ptr<flash::FDT> definition, int index);
    // Keeps the definition and adds it to the parent's clip (or, without a parent, to the movie);
    // what stays the same for every placement of the actor is worked out here, once.
    virtual void setDefinition(std::unique_ptr<flash::FDT> definition, int index);
    virtual void place(bool first);
    // The placement for this frame, or nothing when nothing changed. An actor without a definition
    // is never placed. The placement is a value: its timeline writes it at once.
    virtual std::optional<flash::FCTPlaceObject2> makePlacement(bool first);
    // What makePlacement(false) makes, written into clip at once from the format's integers, without
    // making the placement or its records.
    void addChange(flash::FDTSprite& clip);
    // Design size, in whole pixels.
    virtual flash::TwipsSize naturalSize() const;
    virtual PixelPoint currentPosition() const;
    virtual PixelPoint currentSize() const;
    virtual Transform computeTransform(bool first);
    // Where the definition's origin lies from the placement's point, for a definition drawn around
    // its centre at `size`.
    flash::TwipsPoint originOffset(flash::TwipsSize size) const;
    flash::FCXFormWAlpha makeColorTransform(const Rgba& color, bool remember);
    virtual std::optional<std::string> instanceName() const { return std::nullopt; }
    virtual void exportFrame() { refresh(); }
    virtual void refresh() { place(false); }
    // The character id of the definition, or nothing for an actor without one. The definition itself
    // belongs to the timeline it was added to, which may already have written and dropped it.
    std::optional<std::uint16_t> definitionId() const { return definitionId_; }

    model::Actor& actor() const { return actor_; }
    // The model scene whose export holds this one (none outside a scene's tree).
    const model::Scene* exportedScene() const;
    ActorGroupSwf* parent() const { return parent_; }
    void setParent(ActorGroupSwf* parent) { parent_ = parent; }
    int index() const { return index_; }
    const Rgba& color() const { return color_; }

protected:
    Rgba color_;
    std::optional<std::uint16_t> definitionId_;
    int index_ = 0;
    ActorGroupSwf* parent_ = nullptr;
    model::Actor& actor_;
    const Origin origin_;

private:
    // The placement's matrix for the actor's current values: the values it is made of, which the
    // next frame compares, and the format's integers.
    struct PlacedMatrix {
        float scaleX = 1.0f, scaleY = 1.0f, skew0 = 0.0f, skew1 = 0.0f;
        float angle = 0.0f; // radians
        flash::TwipsPoint translation;
        bool sameAs(const PlacedMatrix& other) const
        {
            return scaleX == other.scaleX && scaleY == other.scaleY && translation == other.translation &&
                   angle == other.angle;
        }
        flash::FMatrixFields fields() const;
    };
    PlacedMatrix currentMatrix() const;

    // Worked out once, by setDefinition.
    flash::TwipsSize natural_;
    flash::TwipsPoint designOrigin_; // Origin::DesignPosition
    std::uint16_t depth_ = 0;

    PlacedMatrix last_;
    std::uint32_t lastColor_ = 0xFFFFFFFF;
};

} // namespace swf
