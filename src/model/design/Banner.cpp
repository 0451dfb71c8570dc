#include "model/design/Banner.h"

#include "model/Attributes.h"
#include "model/ColorScript.h"
#include "model/Path.h"
#include "model/TextActor.h"
#include "model/TimedScript.h"
#include "platform/FontResolver.h"
#include "platform/TextExtent.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

namespace {
// Effect 0 scrolls the whole text for three seconds; the other effects animate one character after
// another, each for half a second, starting a tenth of a second apart.
constexpr std::int32_t kScrollTime = 3000;
constexpr std::int32_t kCharacterTime = 500;
constexpr std::int32_t kCharacterStep = 100;

enum BannerEffect : std::uint8_t {
    kScroll = 0,  // the whole text moves left by its own width
    kFadeIn = 1,  // each character fades in
    kFadeOut = 2, // each character fades out
    kDrop = 3,    // each character drops into place from a line above
    kRise = 4,    // each character rises into place from a line below
    kFlash = 5,   // each character flashes in the highlight color
    kSpin = 6,    // each character turns once around
    kGrow = 7,    // each character grows from its centre
    kWave = 8,    // each character hops up half a line and back
};

// The line height in pixels of a font description.
int lineHeight(const platform::LogFont& font)
{
    if (font.height < 0)
        return -font.height;
    return font.height > 0 ? font.height : platform::kDefaultCellHeight;
}

template <class T>
T& onSceneStart(Actor& actor, std::unique_ptr<T> script, std::int32_t start, std::int32_t end)
{
    T& ref = *script;
    script->setActor(&actor);
    script->setStart(start);
    script->setEnd(end);
    actor.addScript(kEventSceneStart, std::move(script));
    return ref;
}

void moveTo(Actor& actor, int x, int y, int width, int height, std::int32_t start, std::int32_t end)
{
    onSceneStart(actor, std::make_unique<LinearPath>(x, y, width, height), start, end);
}

void attribute(Actor& actor, std::uint8_t id, std::int16_t to, std::int32_t start, std::int32_t end)
{
    auto script = std::make_unique<TimedScript>(id);
    script->setTo(to);
    onSceneStart(actor, std::move(script), start, end);
}
} // namespace

Banner::~Banner() = default;

void Banner::rebuild()
{
    while (!children().empty()) {
        Actor* child = children().back().get();
        child->notifyObservers({undo::kDestroyed, child});
        takeChild(child);
    }
    const TextProperties plain;
    const TextProperties& style = textStyle_ ? *textStyle_ : plain;
    const platform::LogFont& font = style.font();
    platform::FontResolver& fonts = platform::FontResolver::shared();
    const int x = x_, y = y_;
    const int h = lineHeight(font);

    auto newSizedText = [&](int left, int top, int width, int height, const std::string& text) -> TextActor& {
        auto actor = std::make_unique<TextActor>(left, top, width, height, style.color(), text);
        actor->setFont(font);
        actor->setAlignment(kAlignLeft);
        TextActor& ref = *actor;
        actor->resetForPlay(); // the banner fits itself to where its children are now
        addActor(std::move(actor));
        return ref;
    };
    auto newText = [&](int left, int top, int width, const std::string& text) -> TextActor& {
        return newSizedText(left, top, width, h, text);
    };

    if (effect_ == kScroll || effect_ > kWave) {
        const int width = platform::textExtent(font, text_, fonts);
        TextActor& text = newText(x, y, width, text_);
        moveTo(text, x - width, y, width, h, startTime_, startTime_ + kScrollTime);
        changed();
        return;
    }

    int cx = x;
    std::int32_t start = startTime_;
    for (char c : text_) {
        const std::string one(1, c);
        const int w = platform::textExtent(font, one, fonts);
        const std::int32_t end = start + kCharacterTime;
        switch (effect_) {
        case kFadeIn: {
            TextActor& text = newText(cx, y, w, one);
            text.setIntensity(0);
            text.resetForPlay();
            attribute(text, aIntensity, 10000, start, end);
            break;
        }
        case kFadeOut:
            attribute(newText(cx, y, w, one), aIntensity, 0, start, end);
            break;
        case kDrop:
            moveTo(newText(cx, y - h, w, one), cx, y, w, h, start, end);
            break;
        case kRise:
            moveTo(newText(cx, y + h, w, one), cx, y, w, h, start, end);
            break;
        case kFlash: {
            TextActor& text = newText(cx, y, w, one);
            onSceneStart(text, std::make_unique<ColorScript>(style.highlightColor()), start,
                         start + kCharacterTime / 2);
            onSceneStart(text, std::make_unique<ColorScript>(style.color()), start + kCharacterTime / 2, end);
            break;
        }
        case kSpin:
            attribute(newText(cx, y, w, one), aRotation, 360, start, end);
            break;
        case kGrow: {
            moveTo(newSizedText(cx + w / 2, y + h / 2, 0, 0, one), cx, y, w, h, start, end);
            break;
        }
        case kWave: {
            TextActor& text = newText(cx, y, w, one);
            moveTo(text, cx, y - h / 2, w, h, start, start + kCharacterTime / 2);
            moveTo(text, cx, y, w, h, start + kCharacterTime / 2, end);
            break;
        }
        default:
            break;
        }
        cx += w;
        start += kCharacterStep;
    }
    changed();
}

void Banner::write(ufos::ObjOutputStream& out) const
{
    DesignActor::write(out);
    if (out.isPlayer())
        return;
    out.writeString(text_);
    out.writeU8(effect_);
    out.writeI32(startTime_);
    out.writeObject(textStyle_.get());
}

void Banner::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    DesignActor::read(in);
    if (in.isPlayer())
        return;
    text_ = in.readString();
    effect_ = in.readU8();
    startTime_ = in.readI32();
    textStyle_ = in.take(in.readObjectAs<TextProperties>());
}

} // namespace model
