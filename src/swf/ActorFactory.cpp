/*
 * Maps a model actor to the export object for its kind by trying one dynamic_cast after another.
 * The first match decides, so the order of the checks is part of the mapping: a type that would
 * also match a later check must be tested earlier. An actor that matches none yields null, which
 * the group export reports as a left-out actor.
 */
#include "model/ActorGroup.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/MultiLineTextActor.h"
#include "model/RectangleActor.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/design/Menu.h"
#include "swf/ActorGroupSwf.h"
#include "swf/ColorActorSwf.h"
#include "swf/ImageActorSwf.h"
#include "swf/ImageCyclerSwf.h"
#include "swf/SoundActorSwf.h"
#include "swf/TextActorSwf.h"
#include "swf/design/MenuSwf.h"

namespace swf {

std::unique_ptr<ActorSwf> makeActorExport(model::Actor& actor)
{
    if (auto* menu = dynamic_cast<model::Menu*>(&actor))
        return std::make_unique<MenuSwf>(*menu);
    if (auto* group = dynamic_cast<model::ActorGroup*>(&actor))
        return std::make_unique<ActorGroupSwf>(*group);
    if (auto* rectangle = dynamic_cast<model::RectangleActor*>(&actor))
        return std::make_unique<RectangleActorSwf>(*rectangle);
    if (auto* ellipse = dynamic_cast<model::EllipseActor*>(&actor))
        return std::make_unique<EllipseActorSwf>(*ellipse);
    if (auto* shape = dynamic_cast<model::ShapeActor*>(&actor))
        return std::make_unique<ShapeActorSwf>(*shape);
    if (auto* text = dynamic_cast<model::TextActor*>(&actor))
        return std::make_unique<TextActorSwf>(*text);
    if (auto* multi = dynamic_cast<model::MultiLineTextActor*>(&actor))
        return std::make_unique<MultiLineTextActorSwf>(*multi);
    if (auto* image = dynamic_cast<model::ImageActor*>(&actor))
        return std::make_unique<ImageActorSwf>(*image);
    // Image cyclers split on isAudio: an audio cycler exports as sound and any other as an image
    // cycler.
    if (auto* cycler = dynamic_cast<model::ImageCycler*>(&actor)) {
        if (cycler->isAudio())
            return std::make_unique<SoundActorSwf>(*cycler);
        return std::make_unique<ImageCyclerSwf>(*cycler);
    }
    return nullptr;
}

} // namespace swf
