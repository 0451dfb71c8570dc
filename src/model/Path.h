// Path scripts: move and size their actor to a waypoint. A LinearPath is the one that moves.
#pragma once

#include "model/Basics.h"
#include "model/TimedScript.h"

namespace model {

// Timed script that carries a waypoint; begin must run before any apply so that the start fields
// are set.
class Path : public TimedScript {
public:
    // The default constructor leaves every target and start value at zero.
    Path() : TimedScript(1) {}
    Path(int x, int y, int width, int height);

    // The class id tells a stored Path apart from a LinearPath (1111) in a stream.
    std::int16_t classId() const override { return 1109; }
    std::string describe() const override;
    void readOperands(ufos::ObjInputStream& in) override;
    void writeOperands(ufos::ObjOutputStream& out) const override;
    void begin() override;
    // The script always reports direction 0.
    int direction() const override { return 0; }

    virtual Point getTargetPosition() const { return {targetX_, targetY_}; }
    virtual void setTargetPosition(int x, int y, int mode);
    virtual Point getTargetSize() const { return {targetWidth_, targetHeight_}; }
    virtual void setTargetSize(int width, int height, int mode);
    virtual void getProfiles(std::uint8_t& horizontal, std::uint8_t& vertical) const;
    virtual void setProfiles(std::uint8_t horizontal, std::uint8_t vertical);
    virtual void setPathExtra(std::int32_t v) { pathExtra_ = v; }
    virtual std::int32_t getPathExtra() const { return pathExtra_; }

    // The partner of the inherited profile_, which the apply code uses for x and width.
    std::uint8_t verticalProfile() const { return verticalProfile_; }
    // These return zeros until begin has copied the actor's state.
    Point startPosition() const { return {startX_, startY_}; }
    Point startSize() const { return {startWidth_, startHeight_}; }

protected:
    // These are filled by begin from the actor's current position and size.
    std::int16_t startX_ = 0, startY_ = 0, startWidth_ = 0, startHeight_ = 0;
    std::uint8_t verticalProfile_ = 0;
    // Targets are stored as int16, the same width as in the stream from version 50 on.
    std::int16_t targetX_ = 0, targetY_ = 0, targetWidth_ = 0, targetHeight_ = 0;
    std::int32_t pathExtra_ = 0;
};

// Within this code, this is the only path class whose apply moves and sizes the actor.
class LinearPath : public Path {
public:
    LinearPath() = default;
    LinearPath(int x, int y, int width, int height) : Path(x, y, width, height) {}

    std::int16_t classId() const override { return 1111; }
    void apply(std::int32_t t) override;
};

} // namespace model
