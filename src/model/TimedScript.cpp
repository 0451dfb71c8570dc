/*
 * Moves one attribute of the actor toward to_, starting from the value found at the first step on
 * or after start_ and reaching to_ at end_. The shape of the change is chosen by the profile byte.
 * The profile's top bit marks repeating, and only then is the period streamed. For files older
 * than version 50, end_ is kept in the legacy part that readLegacy reads, and the profile is
 * linear.
 */
#include "model/TimedScript.h"

#include "model/Actor.h"
#include "model/Attributes.h"
#include "model/Basics.h"
#include "model/Profiles.h"
#include "platform/Assert.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <algorithm>
#include <cstdio>

namespace model {

void TimedScript::write(ufos::ObjOutputStream& out) const
{
    writeScriptPart(out);
    writeOperands(out);
    out.writeI32(end_);
    out.writeU8(profile_);
    if (profile_ & kRepeatBit)
        out.writeI32(period_);
}

void TimedScript::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    readScriptPart(in);
    readOperands(in);
    if (in.version() >= 50) {
        end_ = in.readI32();
        profile_ = in.readU8();
        // Without the repeat bit no period is stored, and 10000 is used.
        period_ = (profile_ & kRepeatBit) ? in.readI32() : 10000;
    } else {
        profile_ = kLinear;
    }
}

void TimedScript::readOperands(ufos::ObjInputStream& in)
{
    attribute_ = in.readU8();
    to_ = in.readI16();
}

void TimedScript::writeOperands(ufos::ObjOutputStream& out) const
{
    out.writeU8(attribute_);
    out.writeI16(to_);
}

void TimedScript::readLegacy(ufos::ObjInputStream& in)
{
    if (in.version() < 50)
        end_ = in.readI32();
}

// Returns whether the script is still running: false without an actor, and true before start_
// without touching the actor. For example, start 1000, end 2000 and t 2500 apply the value at 2000
// and return false.
bool TimedScript::step(std::int32_t t)
{
    if (!actor())
        return false;
    if (t < start_)
        return true;
    // from_ is captured once, at the first step reached, and later steps interpolate from it;
    // reset clears started_ so the next run captures it again.
    if (!started_) {
        started_ = true;
        begin();
    }
    apply(std::min(t, end_));
    return t < end_;
}

void TimedScript::begin()
{
    from_ = actor()->getAttribute(attribute_);
}

void TimedScript::apply(std::int32_t t)
{
    // The float result is rounded half up and narrowed to 16 bits before it is set.
    actor()->setAttribute(attribute_, static_cast<std::int16_t>(roundHalfUp(evaluate(from_, to_, t))));
}

float TimedScript::evaluate(std::int32_t from, std::int32_t to, std::int32_t t) const
{
    return evaluateWith(profile_, from, to, t);
}

float TimedScript::evaluateWith(std::uint8_t profile, std::int32_t from, std::int32_t to,
                                std::int32_t t) const
{
    return evaluateProfile(from, to, t, start_, end_, profile, period_);
}

std::int32_t TimedScript::progressWith(std::uint8_t profile, std::int32_t t) const
{
    return shapedProgressAt(t, start_, end_, profile, period_);
}

void TimedScript::setEnd(std::int32_t t)
{
    end_ = t;
    changed();
}

std::string TimedScript::kindName() const
{
    return attributeName(attribute_);
}

std::string TimedScript::describe() const
{
    char text[80];
    switch (attribute_) {
    case aIntensity:
        // to_ is divided by 100, so 5000 shows as "50%".
        std::snprintf(text, sizeof text, "Phase to %d%% intensity", to_ / 100);
        break;
    case aShadow:
        std::snprintf(text, sizeof text, "Set shadow to %d", to_);
        break;
    case aJitter:
        std::snprintf(text, sizeof text, "Set jitter to %d", to_);
        break;
    case aRotation:
        std::snprintf(text, sizeof text, "Set arc start angle to %d", to_);
        break;
    case aArcSweepAngle:
        std::snprintf(text, sizeof text, "Set arc sweep angle to %d", to_);
        break;
    default:
        return "?";
    }
    return text;
}

int TimedScript::direction() const
{
    // The starting value is the previous script's target, or else the actor's current value. For
    // example, a previous target of 80 with to_ 20 gives 1; equal values also give 1.
    if (isRepeating())
        return 2;
    int value = 0;
    if (previous()) {
        auto* previousTimedScript = dynamic_cast<const TimedScript*>(previous());
        VEMO_ASSERT(previousTimedScript, "model/TimedScript");
        value = previousTimedScript->to();
    } else if (actor()) {
        value = actor()->getAttribute(attribute_);
    }
    return value >= to_ ? 1 : 0;
}

void TimedScript::setRepeating(bool on)
{
    // Clearing keeps the low seven bits, which profileType() reads as the profile type.
    profile_ = on ? (profile_ | kRepeatBit) : (profile_ & 0x7F);
}

int TimedScript::attributeMax() const
{
    return model::attributeMax(attribute_);
}

} // namespace model
