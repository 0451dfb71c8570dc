/*
 * Persists, describes and previews a color actor. The design color is written after the base
 * actor's data as a resolved 32-bit value, and it is read back in the same order. Playback reset
 * copies the design color into the current color, which timed scripts then change. The preview
 * color blends the current color over a background by the current intensity. The background is the
 * current scene's if there is one, else the production's, else white.
 */
#include "model/ColorActor.h"

#include "model/Attributes.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/Scene.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <cstdio>

namespace model {

using platform::ColorRef;

void ColorActor::write(ufos::ObjOutputStream& out) const
{
    Actor::write(out);
    // The color is written as resolveColor's result, not as color_ itself.
    out.writeU32(platform::resolveColor(color_));
}

void ColorActor::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    Actor::read(in);
    color_ = in.readU32();
}

void ColorActor::resetForPlay()
{
    Actor::resetForPlay();
    currentColor_ = color_;
}

bool ColorActor::acceptsScript(bool timed, int kind) const
{
    if (Actor::acceptsScript(timed, kind))
        return true;
    // Beyond the base actor's kinds, this accepts only the timed color and shadow scripts.
    return timed && (kind == aColor || kind == aShadow);
}

std::string ColorActor::colorText() const
{
    const ColorRef c = platform::resolveColor(color_);
    char text[64];
    std::snprintf(text, sizeof text, "  color: (%d, %d, %d)", platform::redOf(c), platform::greenOf(c),
                  platform::blueOf(c));
    return Actor::describe() + text;
}

std::string ColorActor::describe() const
{
    return colorText();
}

ColorRef ColorActor::shownColor() const
{
    ColorRef background = 0xFFFFFF;
    if (const ProductionManager* manager = ProductionManager::currentManager()) {
        if (const Scene* scene = manager->current())
            background = scene->backgroundColor();
        else if (const Production* production = manager->production())
            background = production->backgroundColor();
    }
    const ColorRef b = platform::resolveColor(background);
    const ColorRef c = platform::resolveColor(getCurrentColor());
    const int intensity = currentIntensity_;
    auto blend = [&](int bc, int cc) {
        // Intensity 10000 gives the color's channel and 0 gives the background's. For example,
        // background 255, color 55 and intensity 5000 give 255 + (-200 * 5000) / 10000 = 155.
        return static_cast<std::uint8_t>(bc + (cc - bc) * intensity / 10000);
    };
    return platform::rgb(blend(platform::redOf(b), platform::redOf(c)),
                         blend(platform::greenOf(b), platform::greenOf(c)),
                         blend(platform::blueOf(b), platform::blueOf(c)));
}

} // namespace model
