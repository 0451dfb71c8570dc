// A script that drives one attribute of its actor from the value it finds to a target value
// between its start and end, along a profile, optionally repeating.
#pragma once

#include "model/Attributes.h"
#include "model/Profiles.h"
#include "model/Script.h"

namespace model {

class TimedScript : public Script {
public:
    TimedScript() = default;
    explicit TimedScript(std::uint8_t attribute) : attribute_(attribute) {}

    std::int16_t classId() const override { return 1147; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    bool step(std::int32_t t) override;
    void reset() override { started_ = false; }
    std::int32_t getEnd() const override { return end_; }
    std::string describe() const override;
    int kind() const override { return attribute_; }
    std::string kindName() const override;
    bool isTimed() const override { return true; }
    void readLegacy(ufos::ObjInputStream& in) override;
    void setEnd(std::int32_t t) override;

    virtual void readOperands(ufos::ObjInputStream& in);
    virtual void writeOperands(ufos::ObjOutputStream& out) const;
    virtual void apply(std::int32_t t);
    virtual void begin();
    virtual float evaluate(std::int32_t from, std::int32_t to, std::int32_t t) const;
    virtual int profileType() const { return profile_ & 0x7F; }
    virtual void setProfile(std::uint8_t profile) { profile_ = profile; }
    // For display: 2 repeating, 1 falling (or level), 0 rising.
    virtual int direction() const;
    virtual bool isRepeating() const { return (profile_ & 0x80) != 0; }
    virtual void setRepeating(bool on);
    virtual void setPeriod(std::int32_t ms) { period_ = ms; }
    virtual std::int32_t getPeriod() const { return period_; }
    virtual int attributeMax() const;

    std::int16_t from() const { return from_; }
    std::int16_t to() const { return to_; }
    void setTo(std::int16_t to) { to_ = to; }
    std::uint8_t attribute() const { return attribute_; }
    std::uint8_t profile() const { return profile_; }
    bool started() const { return started_; }

protected:
    // Evaluates with the given profile byte (paths shape y and height with their own).
    float evaluateWith(std::uint8_t profile, std::int32_t from, std::int32_t to, std::int32_t t) const;
    // The shaped progress 0 ... 10000 at time t with the given profile byte, for scripts that drive
    // several values along one profile (valueAtProgress gives each value).
    std::int32_t progressWith(std::uint8_t profile, std::int32_t t) const;

    std::int16_t from_ = 0;
    std::int16_t to_ = 0;
    std::uint8_t attribute_ = 0;
    std::int32_t end_ = 1000;
    bool started_ = false;
    std::uint8_t profile_ = 0;
    std::int32_t period_ = 1000;
};

} // namespace model
