// Every visible object: a rectangle in pixels, intensity, shadow, jitter and rotation, each as the
// design value the file stores and the current value that scripts change while a scene plays.
#pragma once

#include "model/Basics.h"
#include "model/SEventHandler.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace model {

class Path;

class Actor : public SEventHandler {
public:
    Actor() = default;
    Actor(int x, int y, int width, int height);

    std::int16_t classId() const override { return 1100; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    void resetForPlay() override;
    bool acceptsScript(bool timed, int kind) const override;

    virtual void setParent(Actor* group) { parent_ = group; }
    virtual Actor* getParent() const { return parent_; }
    // Whether a script of this actor's events refers to actor (with clear, those are detached).
    virtual bool refersTo(const Actor* actor, bool skipSelf, bool clear);
    virtual std::string describe() const;
    // Advances the running scripts to time t and drops those that finished.
    virtual void runScripts(std::int32_t t);
    virtual Rect getBounds() const;
    virtual bool contains(const Actor* actor, int* index = nullptr) const;
    virtual void setAttribute(std::uint8_t id, std::int16_t value);
    virtual std::int16_t getAttribute(std::uint8_t id) const;
    virtual Point getCurrentPosition() const;
    // The current position with jitter, when the production manager's flag allows it.
    virtual void getCurrentPositionF(float& x, float& y) const;
    virtual void getAbsolutePositionF(float& x, float& y) const;
    virtual void setCurrentPositionF(float x, float y);
    virtual Point getCurrentSize() const;
    virtual void getCurrentSizeF(float& width, float& height) const;
    virtual void setCurrentSizeF(float width, float height);
    // The last script of the first active, non-empty group of the event, when it is a path.
    virtual Path* findPath(std::uint8_t eventType) const;
    virtual Point getPosition() const { return {x_, y_}; }
    virtual Point getAbsolutePosition() const;
    virtual Point getSize() const { return {width_, height_}; }
    virtual void setPosition(int x, int y, int mode, bool propagate);
    virtual void setSize(int width, int height, int mode);
    virtual std::int16_t getIntensity() const { return intensity_; }
    virtual void setIntensity(std::int16_t v) { intensity_ = v; }
    virtual std::uint8_t getShadow() const { return shadow_; }
    virtual void setShadow(std::uint8_t v) { shadow_ = v; }
    virtual std::uint8_t getJitter() const { return jitter_; }
    virtual void setJitter(std::uint8_t v) { jitter_ = v; }
    virtual std::int16_t getRotation() const { return rotation_; }
    virtual void setRotation(std::int16_t v) { rotation_ = v; }
    virtual void setStyle(std::uint8_t styleBits) {}
    virtual bool isSame(const Actor* actor) const { return actor == this; }
    virtual void setShown(bool shown);
    virtual bool canHide() const { return true; }
    virtual bool isShown() const { return shown_; }

    // Scenes store no actor fields before version 34.
    virtual bool isScene() const { return false; }
    // Adds this actor and every actor it owns to the set.
    virtual void collectActors(std::unordered_set<const Actor*>& into) const;

    // Current values.
    std::int16_t currentIntensity() const { return currentIntensity_; }
    std::uint8_t currentShadow() const { return currentShadow_; }
    std::uint8_t currentJitter() const { return currentJitter_; }
    std::int16_t rotationOffset() const { return rotationOffset_; }
    float currentX() const { return currentX_; }
    float currentY() const { return currentY_; }
    float currentWidth() const { return currentWidth_; }
    float currentHeight() const { return currentHeight_; }

protected:
    std::int16_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    std::int16_t currentIntensity_ = 10000;
    std::uint8_t currentShadow_ = 0;
    std::uint8_t currentJitter_ = 0;
    std::int16_t rotationOffset_ = 0;
    Actor* parent_ = nullptr;
    float currentX_ = 0, currentY_ = 0;
    float currentWidth_ = 10.0f, currentHeight_ = 10.0f;
    std::int16_t intensity_ = 10000;
    std::uint8_t jitter_ = 0;
    std::uint8_t shadow_ = 0;
    bool shown_ = true;
    std::int16_t rotation_ = 0;

private:
    void resetCurrentValues();
};

} // namespace model
