/*
 * Builds the JSON dump of a loaded production. Dumper walks the object graph from the production
 * and numbers each object when it first meets it. Every later meeting of that object yields a
 * {"ref": N} instead, so shared and cyclic references end. fields tests the object against each
 * model interface in turn, and every matching block adds its keys, so an object that is several of
 * these things gets all of their fields. ordered_json keeps keys in the order they are first
 * inserted. dumpDocument wraps the dump with the file's header values.
 */
#include "model/JsonDump.h"

#include "model/ActorGroup.h"
#include "model/ColorActor.h"
#include "model/ColorScript.h"
#include "model/EllipseActor.h"
#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/Layer.h"
#include "model/MultiLineTextActor.h"
#include "model/Path.h"
#include "model/Production.h"
#include "model/RectangleActor.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/ScriptGroup.h"
#include "model/ShapeActor.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "model/design/Banner.h"
#include "model/design/Menu.h"
#include "platform/Text.h"

#include <cstdio>
#include <unordered_map>

namespace model {

using Json = nlohmann::ordered_json;

// The ids are the values the classes return from classId(), so 1132 gives "InstantScript".
std::string storedClassName(std::int16_t classId)
{
    switch (classId) {
    case 1100:
        return "Actor";
    case 1102:
        return "TextActor";
    case 1103:
        return "Phaser";
    case 1107:
        return "ImageActor";
    case 1108:
        return "ImageCycler";
    case 1109:
        return "Path";
    case 1111:
        return "LinearPath";
    case 1115:
        return "RectangleActor";
    case 1116:
        return "EllipseActor";
    case 1118:
        return "UrlLinkAction";
    case 1120:
        return "Production";
    case 1121:
        return "Scene";
    case 1122:
        return "Script";
    case 1123:
        return "ColorActor";
    case 1130:
        return "SEventHandler";
    case 1132:
        return "InstantScript";
    case 1134:
        return "SEvent";
    case 1135:
        return "ActorGroup";
    case 1138:
        return "Layer";
    case 1140:
        return "MultiLineTextActor";
    case 1147:
        return "TimedScript";
    case 1148:
        return "ColorScript";
    case 1149:
        return "ScriptGroup";
    case 1157:
        return "ShapeActor";
    case 7101:
        return "OldDesignBase";
    case 7102:
        return "Menu";
    case 7103:
        return "MenuItem";
    case 7104:
        return "TextProperties";
    case 7110:
        return "Banner";
    case 7111:
        return "DesignActor";
    case 7115:
        return "DesignGroup";
    case 7116:
        return "DesignLayer";
    case 7117:
        return "MenuItemDecoration";
    case 7118:
        return "MiBulletDecoration";
    case 7119:
        return "MiFillDecoration";
    case 7120:
        return "MiBorderDecoration";
    // Any id that is not listed, including one from a file with classes this build does not know,
    // is named "Unknown".
    default:
        return "Unknown";
    }
}

namespace {

// Every stored string passes through this function, because JSON text must be UTF-8 while the
// model holds Windows-1252 bytes.
std::string text(const std::string& cp1252)
{
    return platform::cp1252ToUtf8(cp1252);
}

// The font's fields are copied as the LogFont holds them, so the height is the design height and
// not the scaled height of a player file.
Json fontJson(const platform::LogFont& font)
{
    Json j;
    j["faceName"] = text(std::string(font.face()));
    j["height"] = font.height;
    j["weight"] = font.weight;
    j["italic"] = font.italic;
    j["underline"] = font.underline;
    j["strikeOut"] = font.strikeOut;
    j["charSet"] = font.charSet;
    return j;
}

Json linesJson(const std::vector<std::string>& lines)
{
    Json j = Json::array();
    for (const std::string& line : lines)
        j.push_back(text(line));
    return j;
}

class Dumper {
public:
    // A null pointer becomes JSON null. The id is recorded before fields() recurses, so a back
    // pointer to an object that is still being dumped finds the map entry. For example, the
    // production is 0, its first scene is 1, and that scene's "production" key becomes {"ref": 0}.
    Json object(const ufos::Pobject* object)
    {
        if (!object)
            return nullptr;
        auto it = ids_.find(object);
        if (it != ids_.end())
            return Json{{"ref", it->second}};
        const int id = next_++;
        ids_.emplace(object, id);
        Json j;
        j["class"] = storedClassName(object->classId());
        j["id"] = id;
        fields(*object, j);
        return j;
    }

private:
    // The expression &*element accepts raw pointers and smart pointers alike, and each element
    // goes through object(), so repeated elements become references.
    template <class Range>
    Json list(const Range& range)
    {
        Json j = Json::array();
        for (const auto& element : range)
            j.push_back(object(&*element));
        return j;
    }

    // These are independent checks rather than an else-if chain, so every matching block runs in
    // this order. A later block that sets a key already present, such as "colour", replaces its
    // value but keeps the key's first position.
    void fields(const ufos::Pobject& o, Json& j)
    {
        if (auto* handler = dynamic_cast<const SEventHandler*>(&o))
            handlerFields(*handler, j);
        if (auto* production = dynamic_cast<const Production*>(&o))
            productionFields(*production, j);
        if (auto* actor = dynamic_cast<const Actor*>(&o))
            actorFields(*actor, j);
        if (auto* script = dynamic_cast<const Script*>(&o))
            scriptFields(*script, j);
        if (auto* event = dynamic_cast<const SEvent*>(&o)) {
            j["type"] = event->type();
            j["groups"] = list(event->groups());
        }
        if (auto* group = dynamic_cast<const ScriptGroup*>(&o)) {
            j["timed"] = group->timed();
            j["kind"] = group->kind();
            j["scripts"] = list(group->scripts());
            j["actor"] = object(group->actor());
        }
        if (auto* item = dynamic_cast<const MenuItem*>(&o)) {
            j["label"] = text(item->label());
            j["menu"] = object(item->menu());
            j["lines"] = linesJson(item->lines());
            j["action"] = object(item->action());
        }
        if (auto* p = dynamic_cast<const TextProperties*>(&o)) {
            j["colour"] = p->color();
            j["highlightColour"] = p->highlightColor();
            j["font"] = fontJson(p->font());
            j["boldHighlight"] = p->boldHighlight();
        }
        if (auto* bullet = dynamic_cast<const MiBulletDecoration*>(&o)) {
            j["side"] = bullet->side();
            j["colour"] = bullet->color();
        }
        if (auto* fill = dynamic_cast<const MiFillDecoration*>(&o)) {
            j["colour"] = fill->color();
            j["highlightColour"] = fill->highlightColor();
        }
        if (auto* border = dynamic_cast<const MiBorderDecoration*>(&o)) {
            j["colour"] = border->color();
            j["width"] = border->width();
        }
    }

    // The key depends on whether the handler is a Scene, so sceneFields can use "name" for the
    // scene's own name without overwriting it.
    void handlerFields(const SEventHandler& handler, Json& j)
    {
        // A scene shows a name of its own; its handler's stored name is kept apart.
        j[dynamic_cast<const Scene*>(&handler) ? "handlerName" : "name"] = text(handler.handlerName());
        j["events"] = list(handler.events());
    }

    void productionFields(const Production& p, Json& j)
    {
        j["backgroundColour"] = p.backgroundColor();
        j["textColour"] = p.textColor();
        j["thirdColour"] = p.thirdColor();
        j["studioText"] = text(p.studioText());
        j["width"] = p.width();
        j["height"] = p.height();
        j["playCount"] = p.playCount();
        j["studioFlag"] = p.studioFlag();
        j["imageDirectory"] = text(p.imageDirectory());
        j["audioDirectory"] = text(p.audioDirectory());
        j["cabinet"] = p.cabinet();
        j["studioOption"] = p.studioOption();
        j["studioByte"] = p.studioByte();
        // Scenes are listed here, so each scene gets its full object at this point, and its
        // "production" key later refers back to this object.
        j["scenes"] = list(p.scenes());
        j["foregroundLayer"] = object(p.foregroundLayer());
        j["backgroundLayer"] = object(p.backgroundLayer());
    }

    void actorFields(const Actor& a, Json& j)
    {
        const Point position = a.getPosition();
        const Point size = a.getSize();
        j["x"] = position.x;
        j["y"] = position.y;
        j["width"] = size.x;
        j["height"] = size.y;
        j["intensity"] = a.getIntensity();
        j["jitter"] = a.getJitter();
        j["shadow"] = a.getShadow();
        j["rotation"] = a.getRotation();
        if (auto* group = dynamic_cast<const ActorGroup*>(&a))
            j["children"] = list(group->children());
        if (auto* layer = dynamic_cast<const Layer*>(&a))
            j["duration"] = layer->duration(false);
        if (auto* scene = dynamic_cast<const Scene*>(&a))
            sceneFields(*scene, j);
        if (auto* menu = dynamic_cast<const Menu*>(&a))
            menuFields(*menu, j);
        if (auto* banner = dynamic_cast<const Banner*>(&a)) {
            j["text"] = text(banner->text());
            j["effect"] = banner->effect();
            j["startTime"] = banner->startTime();
            j["textStyle"] = object(banner->textStyle());
        }
        // The early return skips the color, shape, text and image blocks below for this actor.
        if (auto* multi = dynamic_cast<const MultiLineTextActor*>(&a)) {
            // Its color is its text actor's.
            j["textActor"] = object(&multi->textActor());
            j["lines"] = linesJson(multi->lines());
            return;
        }
        if (auto* colored = dynamic_cast<const ColorActor*>(&a))
            j["color"] = colored->getColor();
        if (auto* rect = dynamic_cast<const RectangleActor*>(&a)) {
            j["extraA"] = rect->getExtraA();
            j["extraB"] = rect->getExtraB();
            j["style"] = rect->getStyleByte();
        }
        if (auto* ellipse = dynamic_cast<const EllipseActor*>(&a)) {
            j["style"] = ellipse->getStyleByte();
            j["arcSweepAngle"] = ellipse->arcSweepAngle();
        }
        if (auto* shape = dynamic_cast<const ShapeActor*>(&a)) {
            // The count repeats the size of the normPoints array that follows.
            j["count"] = shape->normPoints().size();
            Json points = Json::array();
            for (const Point& p : shape->normPoints())
                points.push_back(Json::array({p.x, p.y}));
            j["normPoints"] = std::move(points);
            j["open"] = shape->isOpen();
        }
        if (auto* textActor = dynamic_cast<const TextActor*>(&a)) {
            j["font"] = fontJson(textActor->font());
            j["text"] = text(textActor->text());
            j["alignment"] = textActor->getAlignment();
        }
        if (auto* image = dynamic_cast<const ImageActor*>(&a)) {
            j["fileName"] = text(image->fileName());
            j["flagA"] = image->flagA();
            j["transparent"] = image->transparent();
        }
        if (auto* cycler = dynamic_cast<const ImageCycler*>(&a)) {
            j["isAudio"] = cycler->isAudio();
            j["prefix"] = text(cycler->prefix());
            j["imageCount"] = cycler->imageCount();
            j["extension"] = text(cycler->extension());
            j["reservedFlag"] = cycler->reservedFlag();
            j["period"] = cycler->period();
            j["cycling"] = cycler->cycling();
        }
    }

    void sceneFields(const Scene& s, Json& j)
    {
        j["framePeriod"] = s.framePeriod();
        j["name"] = text(s.name());
        j["backgroundColour"] = s.backgroundColor();
        j["playCount"] = s.playCount();
        j["sceneOption1"] = s.sceneOption1();
        j["sceneOption2"] = s.sceneOption2();
        j["secondColour"] = s.secondColor();
        j["production"] = object(s.production());
        j["sceneScript"] = object(s.sceneScript());
        j["mainLayer"] = object(s.mainLayer());
        j["foregroundLayer"] = object(s.foregroundLayer());
        j["backgroundLayer"] = object(s.backgroundLayer());
    }

    void menuFields(const Menu& m, Json& j)
    {
        j["colour"] = m.color();
        j["style"] = m.menuStyle();
        j["itemSize"] = m.itemSize();
        j["showDescription"] = m.showDescription();
        j["descriptionActor"] = object(m.descriptionActor());
        j["items"] = list(m.items());
        j["textProperties"] = object(m.textProperties());
        j["fill"] = object(m.fill());
        j["border"] = object(m.border());
        j["bullet"] = object(m.bullet());
    }

    // The start time and the actor come first for every script. Within timed scripts, ColorScript
    // and Path are checked before the generic attribute form, so each of them writes its own
    // target instead of "attribute" and "to".
    void scriptFields(const Script& s, Json& j)
    {
        j["start"] = s.getStart();
        j["actor"] = object(s.actor());
        if (auto* timed = dynamic_cast<const TimedScript*>(&s)) {
            if (auto* color = dynamic_cast<const ColorScript*>(&s)) {
                j["color"] = color->color();
            } else if (auto* path = dynamic_cast<const Path*>(&s)) {
                const Point target = path->getTargetPosition();
                const Point size = path->getTargetSize();
                j["targetX"] = target.x;
                j["targetY"] = target.y;
                j["targetWidth"] = size.x;
                j["targetHeight"] = size.y;
                j["verticalProfile"] = path->verticalProfile();
            } else {
                j["attribute"] = timed->attribute();
                j["to"] = timed->to();
            }
            j["end"] = timed->getEnd();
            j["profile"] = timed->profile();
            if (timed->isRepeating()) // stored only for a repeating script
                j["period"] = timed->getPeriod();
        }
        // Every operand field is written whatever the operation is, and "lines" appears only when
        // a multi-line text actor is attached.
        if (auto* instant = dynamic_cast<const InstantScript*>(&s)) {
            j["operation"] = instant->operation();
            j["flag"] = instant->getFlag();
            j["number"] = instant->number();
            j["text"] = text(instant->text());
            j["frame"] = text(instant->frame());
            if (const MultiLineTextActor* lines = instant->textActor())
                j["lines"] = linesJson(lines->lines());
        }
    }

    // Ids are keyed by object address, so an object that is reached through several pointers gets
    // a single id.
    std::unordered_map<const ufos::Pobject*, int> ids_;
    int next_ = 0;
};

} // namespace

// A fresh Dumper per call restarts numbering, so the production is always id 0.
Json productionToJson(const Production& production)
{
    Dumper dumper;
    return dumper.object(&production);
}

Json dumpDocument(const Production& production, std::int32_t signature, std::uint16_t version)
{
    // The buffer holds "0x", eight hex digits and the terminator. The unsigned cast prints a
    // negative signature as its bit pattern, so -1 gives "0xFFFFFFFF".
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(signature));
    Json j;
    j["signature"] = hex;
    j["version"] = version;
    j["production"] = productionToJson(production);
    return j;
}

} // namespace model
