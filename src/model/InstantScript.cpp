/*
 * Instant scripts hold one operation code plus operands that depend on it, and they fire once at
 * their start time. read and write handle the common script part, then the operation byte, then
 * the operands, with version branches for older files. A scene link keeps both a number and a
 * scene pointer: resolve checks the number, setSceneIndex binds the scene, and write saves the
 * scene's present index. step applies the operation to the target actor during play, and scene
 * links and URLs do nothing there.
 */
#include "model/InstantScript.h"

#include "model/ImageActor.h"
#include "model/ImageCycler.h"
#include "model/MultiLineTextActor.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/Scene.h"
#include "model/TextActor.h"
#include "platform/Assert.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

#include <climits>
#include <cstdio>

namespace model {

namespace {
// This is the source tag passed with assertion and internal-error reports.
constexpr const char* kSource = "model/InstantScript";

void warn(const std::string& text)
{
    notify({text, "Warning"});
}

std::string onOff(std::uint8_t flag)
{
    return flag ? "on" : "off";
}
} // namespace

// Gives the short label for an operation code. The four scene moves share one label, and codes not
// listed here, such as oGoBack and oSetFont, give "No desc!".
std::string operationShortName(int operation)
{
    switch (operation) {
    case oGotoN:
    case oGotoNext:
    case oGotoPrevious:
    case oRewind:
        return "Scene Link";
    case oGotoUrl:
    case oGotoUrlFrame:
        return "Goto URL";
    case oSetTextSingle:
    case oSetTextMulti:
        return "Set text";
    case oSetFontStyle:
        return "Set style";
    case oSetImage:
        return "Set image";
    case oSetPrefix:
        return "Set prefix";
    case oGotoFrame:
        return "Goto frame";
    case oSetCycling:
        return "Cycling";
    case oOffsetFrame:
        return "Next frame";
    case oSetAudio:
        return "Set audio";
    case oPlayAudio:
        return "Play audio";
    case oLoopAudio:
        return "Loop/Stop audio";
    case oReset:
        return "Reset";
    case oTrails:
        return "Trails";
    default:
        return "No desc!";
    }
}

InstantScript::InstantScript() = default;

// Only oSetTextMulti gets a MultiLineTextActor to hold its lines, created here.
InstantScript::InstantScript(std::uint8_t operation) : operation_(operation)
{
    if (operation_ == oSetTextMulti)
        textActor_ = std::make_unique<MultiLineTextActor>();
}

// Defined in this file, which includes MultiLineTextActor, so the unique_ptr member is destroyed
// with a complete type.
InstantScript::~InstantScript() = default;

void InstantScript::write(ufos::ObjOutputStream& out) const
{
    // read expects this same order for version 50 and later.
    writeScriptPart(out);
    out.writeU8(operation_);
    writeOperands(out);
}

void InstantScript::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    const int v = in.version();
    // Before version 50 there is no common script part, so the start time becomes 0 and the script
    // fires at its first step.
    if (v >= 50)
        readScriptPart(in);
    else
        start_ = 0;
    // Files before version 40 hold only a one-byte scene number, so every such script is a scene
    // link.
    if (v < 40) {
        operation_ = oGotoN;
        number_ = in.readU8();
        return;
    }
    operation_ = in.readU8();
    // For example, code 3 in a version-45 file loads as 4.
    if (v < 50)
        ++operation_; // the operation codes moved up by one in version 50
    readOperands(in);
}

void InstantScript::readOperands(ufos::ObjInputStream& in)
{
    // This is the operand layout per operation, and writeOperands mirrors it case by case.
    // Operations not listed carry no operands.
    switch (operation_) {
    case oGotoN:
    case oRewind:
        number_ = in.readI16();
        break;
    case oGotoUrl:
    case oSetTextSingle:
    case oSetImage:
    case oSetPrefix:
    case oSetAudio:
        text_ = in.readString();
        break;
    case oGotoUrlFrame:
        text_ = in.readString();
        frame_ = in.readString();
        break;
    case oSetTextMulti:
        // A fresh holder replaces any existing one, so lines set before the read are dropped.
        textActor_ = std::make_unique<MultiLineTextActor>();
        textActor_->setLines(MultiLineTextActor::readLines(in));
        break;
    case oSetFontStyle:
    case oGotoFrame:
    case oSetCycling:
    case oOffsetFrame:
    case oPlayAudio:
    case oLoopAudio:
    case oTrails:
        flag_ = in.readU8();
        break;
    default:
        break;
    }
}

void InstantScript::writeOperands(ufos::ObjOutputStream& out) const
{
    switch (operation_) {
    case oGotoN: {
        // Saves the bound scene's present index when the production lists it, else the stored
        // number. For example, a link loaded as 3 whose scene has moved to position 1 is written
        // as 1.
        int index = number_;
        if (scene_) {
            const Production* p = production();
            const int found = p ? p->indexOfScene(scene_) : -1;
            if (found >= 0)
                index = found;
        }
        // The index is narrowed to 16 bits to match the readI16 in readOperands.
        out.writeI16(static_cast<std::int16_t>(index));
        break;
    }
    case oRewind:
        out.writeI16(number_);
        break;
    case oGotoUrl:
    case oSetTextSingle:
    case oSetImage:
    case oSetPrefix:
    case oSetAudio:
        out.writeString(text_);
        break;
    case oGotoUrlFrame:
        out.writeString(text_);
        out.writeString(frame_);
        break;
    case oSetTextMulti:
        // A missing holder writes an empty list, so read, which always reads a list for this
        // operation, stays in step with the stream.
        MultiLineTextActor::writeLines(out, textActor_ ? textActor_->lines() : std::vector<std::string>{});
        break;
    case oSetFontStyle:
    case oGotoFrame:
    case oSetCycling:
    case oOffsetFrame:
    case oPlayAudio:
    case oLoopAudio:
    case oTrails:
        out.writeU8(flag_);
        break;
    default:
        break;
    }
}

bool InstantScript::refersTo(const Actor* actor, bool skipOwner) const
{
    if (Script::refersTo(actor, skipOwner))
        return true;
    // Besides the base check, a scene link refers to the scene it goes to.
    return operation_ == oGotoN && static_cast<const Actor*>(scene_) == actor;
}

// Finds the production: the owner itself if it is one, else the first scene with a production
// among the owner and its ancestors, else the current manager's production, else null.
Production* InstantScript::production() const
{
    SEventHandler* handler = owner();
    if (auto* p = dynamic_cast<Production*>(handler))
        return p;
    for (auto* actor = dynamic_cast<Actor*>(handler); actor; actor = actor->getParent())
        if (auto* scene = dynamic_cast<Scene*>(actor))
            if (scene->production())
                return scene->production();
    ProductionManager* manager = ProductionManager::currentManager();
    return manager ? manager->production() : nullptr;
}

void InstantScript::resolve()
{
    if (operation_ == oGotoN) {
        const Production* p = production();
        const int count = p ? static_cast<int>(p->sceneCount()) : 0;
        // For example, number 7 in a 5-scene production is reported and becomes 0. Without a
        // production the count is 0, so every number is reported.
        if (number_ < 0 || number_ >= count) {
            const bool inScene = dynamic_cast<Scene*>(owner()) != nullptr;
            auto* ownerActor = dynamic_cast<Actor*>(owner());
            const std::string where = ownerActor ? ownerActor->describe() : std::string();
            warn("The " + std::string(inScene ? "scene" : "actor") + ":\n\n" + where +
                 "\n\ncontains a scene link action with an invalid destination. This action will be "
                 "automatically redirected to the first scene in the production.");
            number_ = 0;
        }
        setSceneIndex(number_);
    } else if (operation_ == oTrails && !actor()) {
        for (auto* a = dynamic_cast<Actor*>(owner()); a; a = a->getParent())
            if (auto* scene = dynamic_cast<Scene*>(a)) {
                setActor(scene);
                break;
            }
    }
}

void InstantScript::setSceneIndex(int index)
{
    VEMO_ASSERT_MSG(operation_ == oGotoN, "operation == oGotoN", kSource);
    Production* p = production();
    const int count = p ? static_cast<int>(p->sceneCount()) : 0;
    // Without a production every index fails this check, so the link goes to 0 and scene_ becomes
    // null.
    if (index < 0 || index >= count) {
        auto* ownerActor = dynamic_cast<Actor*>(owner());
        warn("A 'go to scene' action belonging to actor: (" + (ownerActor ? ownerActor->describe() : "?") +
             ")\nrefers to a scene that no longer exists.\nIt has been adjusted so that it will now go to "
             "first "
             "scene");
        index = 0;
    }
    number_ = static_cast<std::int16_t>(index);
    scene_ = p ? p->sceneAt(static_cast<size_t>(index)) : nullptr;
}

int InstantScript::getSceneIndex() const
{
    VEMO_ASSERT_MSG(operation_ == oGotoN, "operation == oGotoN", kSource);
    // An unbound link reads as scene 0.
    if (!scene_)
        return 0;
    const Production* p = production();
    const int index = p ? p->indexOfScene(scene_) : -1;
    if (index >= 0)
        return index;
    // A bound scene that the production no longer lists is reported, and INT_MAX then fails
    // setSceneIndex's range check.
    platform::internalError("index != INT_MAX", kSource);
    return INT_MAX;
}

void InstantScript::rebindScene()
{
    // Re-derives the index from the bound scene and binds again, so number_ follows a scene that
    // has moved, and a scene that has vanished becomes scene 0.
    setSceneIndex(getSceneIndex());
}

std::int32_t InstantScript::getRewindMs() const
{
    VEMO_ASSERT_MSG(operation_ == oRewind, "operation == oRewind", kSource);
    // The time is stored in tens of milliseconds, so number_ 150 means 1500 ms.
    return number_ * 10;
}

void InstantScript::setRewindMs(std::int32_t ms)
{
    VEMO_ASSERT_MSG(operation_ == oRewind, "operation == oRewind", kSource);
    // Truncates to 10 ms steps and narrows to 16 bits. For example, 1234 ms is stored as 123 and
    // reads back as 1230.
    number_ = static_cast<std::int16_t>(ms / 10);
}

void InstantScript::setOperation(std::uint8_t operation)
{
    operation_ = operation;
    // An existing holder is kept, and switching to another operation leaves the holder in place.
    if (operation_ == oSetTextMulti && !textActor_)
        textActor_ = std::make_unique<MultiLineTextActor>();
}

std::string InstantScript::getUrl() const
{
    VEMO_ASSERT_MSG(operation_ == oGotoUrl || operation_ == oGotoUrlFrame,
                    "(operation == oGotoUrl)||(operation == oGotoUrlFrame)", kSource);
    return text_;
}

void InstantScript::setUrl(const std::string& url)
{
    VEMO_ASSERT_MSG(operation_ == oGotoUrl || operation_ == oGotoUrlFrame,
                    "(operation == oGotoUrl)||(operation == oGotoUrlFrame)", kSource);
    text_ = url;
}

std::string InstantScript::getUrlFrame() const
{
    VEMO_ASSERT_MSG(operation_ == oGotoUrlFrame, "operation == oGotoUrlFrame", kSource);
    return frame_;
}

void InstantScript::setUrlFrame(const std::string& frame)
{
    VEMO_ASSERT_MSG(operation_ == oGotoUrlFrame, "operation == oGotoUrlFrame", kSource);
    frame_ = frame;
}

std::string InstantScript::getText() const
{
    VEMO_ASSERT_MSG(operation_ == oSetTextSingle, "operation == oSetTextSingle", kSource);
    return text_;
}

void InstantScript::setText(const std::string& text)
{
    VEMO_ASSERT_MSG(operation_ == oSetTextSingle, "operation == oSetTextSingle", kSource);
    text_ = text;
}

void InstantScript::setOffset(std::uint8_t offset)
{
    VEMO_ASSERT_MSG(operation_ == oOffsetFrame, "operation == oOffsetFrame", kSource);
    // The frame offset shares flag_ with the other one-byte operands.
    flag_ = offset;
}

std::uint8_t InstantScript::getOffset() const
{
    VEMO_ASSERT_MSG(operation_ == oOffsetFrame, "operation == oOffsetFrame", kSource);
    return flag_;
}

void InstantScript::setTextActor(std::unique_ptr<MultiLineTextActor> actor)
{
    textActor_ = std::move(actor);
}

bool InstantScript::step(std::int32_t t)
{
    Actor* target = actor();
    // Returns true only while t is before the start time. Otherwise it applies the operation, or
    // does nothing without a target, and returns false.
    if (!target)
        return false;
    if (t < start_)
        return true;
    switch (operation_) {
    case oSetTextSingle:
        if (auto* text = dynamic_cast<TextActor*>(target))
            text->setCurrentText(text_);
        break;
    case oSetTextMulti:
        if (auto* multi = dynamic_cast<MultiLineTextActor*>(target))
            multi->setCurrentLines(textActor_ ? textActor_->lines() : std::vector<std::string>{});
        break;
    case oSetFontStyle:
        // The style goes through Actor::setStyle, whatever kind the target is.
        target->setStyle(flag_);
        break;
    case oSetImage:
        if (auto* image = dynamic_cast<ImageActor*>(target))
            image->setCurrentFileName(text_);
        break;
    case oSetPrefix:
    case oSetAudio:
        // Set prefix and set audio both change the cycler's current prefix.
        if (auto* cycler = dynamic_cast<ImageCycler*>(target))
            cycler->setCurrentPrefix(text_);
        break;
    case oGotoFrame:
        if (auto* cycler = dynamic_cast<ImageCycler*>(target))
            cycler->setIndex(flag_);
        break;
    case oSetCycling:
    case oLoopAudio:
        if (auto* cycler = dynamic_cast<ImageCycler*>(target))
            cycler->setCurrentCycling(flag_ != 0);
        break;
    case oOffsetFrame:
    case oPlayAudio:
        if (auto* cycler = dynamic_cast<ImageCycler*>(target))
            cycler->setIndex(cycler->index() + flag_);
        break;
    case oReset:
        target->resetForPlay();
        break;
    case oTrails:
        if (auto* scene = dynamic_cast<Scene*>(target))
            scene->setPrepared(!flag_);
        break;
    default:
        break; // scene links and URLs are the export's business
    }
    return false;
}

std::string InstantScript::describe() const
{
    switch (operation_) {
    case oGotoN:
        return "Go to scene: " + (scene_ ? scene_->name() : std::string("(none)"));
    case oGotoNext:
        return "Go to next scene";
    case oGotoPrevious:
        return "Go to previous scene";
    case oRewind:
        return "Rewind to " + std::to_string(number_ * 10) + " ms";
    case oGoBack:
        return "Go back";
    case oGotoUrl:
        return "Go to " + text_;
    case oGotoUrlFrame:
        return "Go to " + text_ + "(frame: " + frame_ + ")";
    case oSetTextSingle:
        return "Set text: " + text_;
    case oSetTextMulti:
        return "Set multiline text";
    case oSetFont:
        return "Set font to ";
    case oSetFontStyle:
        return "Set font style";
    case oSetImage:
        return "Set image name " + text_;
    case oSetPrefix:
        return "Set image prefix " + text_;
    case oGotoFrame:
        return "Go to frame: " + std::to_string(flag_);
    case oSetCycling:
        return "Set cycling " + onOff(flag_);
    case oOffsetFrame:
        return "?";
    case oSetAudio:
        return "Set audio name: " + text_;
    case oPlayAudio:
        return "Play audio";
    case oLoopAudio:
        return "Loop audio " + onOff(flag_);
    case oReset:
        return "Reset";
    case oTrails:
        return "Trails " + onOff(flag_);
    default:
        return "?";
    }
}

} // namespace model
