/*
 * Plays a timed color fade. begin records the target's current color, and each apply sets the
 * target's current color part way from that start toward the script's color, using the progress
 * that the profile gives for time t. The target is cast to ColorActor at begin and is cast again
 * only when the script's actor changes. A target that is not a color actor is skipped. The
 * operands are one 32-bit color, written resolved.
 */
#include "model/ColorScript.h"

#include "model/Attributes.h"
#include "model/Basics.h"
#include "model/ColorActor.h"
#include "model/Profiles.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <cstdio>

namespace model {

using platform::ColorRef;

std::string ColorScript::describe() const
{
    const ColorRef c = platform::resolveColor(color_);
    char text[64];
    std::snprintf(text, sizeof text, "Set color to RGB(%d, %d, %d)", platform::redOf(c), platform::greenOf(c),
                  platform::blueOf(c));
    return text;
}

void ColorScript::readOperands(ufos::ObjInputStream& in)
{
    // Every read marks the attribute as color, because the operands carry only the color.
    attribute_ = aColor;
    color_ = in.readU32();
}

void ColorScript::writeOperands(ufos::ObjOutputStream& out) const
{
    out.writeU32(platform::resolveColor(color_));
}

ColorActor* ColorScript::coloredActor(bool lookUp)
{
    // Passing true forces a fresh cast. Otherwise the cached result, including a cached null, is
    // reused while actor() is unchanged.
    if (lookUp || actor() != lookedUp_) {
        lookedUp_ = actor();
        colored_ = dynamic_cast<ColorActor*>(lookedUp_);
    }
    return colored_;
}

void ColorScript::begin()
{
    if (auto* colored = coloredActor(true))
        startColor_ = colored->getCurrentColor();
}

void ColorScript::apply(std::int32_t t)
{
    if (auto* colored = coloredActor(false))
        colored->setCurrentColor(evaluateColor(startColor_, color_, t));
}

ColorRef ColorScript::evaluateColor(ColorRef from, ColorRef to, std::int32_t t) const
{
    const ColorRef a = platform::resolveColor(from);
    const ColorRef b = platform::resolveColor(to);
    // The three channels share one progress.
    const std::int32_t q = progressWith(profile_, t);
    auto channel = [&](std::uint8_t x, std::uint8_t y) {
        // Each channel is interpolated at the shared progress q and rounded half up before it is
        // narrowed to a byte.
        return static_cast<std::uint8_t>(roundHalfUp(valueAtProgress(x, y, q)));
    };
    return platform::rgb(channel(platform::redOf(a), platform::redOf(b)),
                         channel(platform::greenOf(a), platform::greenOf(b)),
                         channel(platform::blueOf(a), platform::blueOf(b)));
}

} // namespace model
