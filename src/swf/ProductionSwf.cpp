#include "swf/ProductionSwf.h"

#include "flash/FControlTags.h"
#include "flash/FFont.h"
#include "flash/FText.h"
#include "model/Production.h"
#include "model/Scene.h"
#include "platform/SystemColors.h"
#include "swf/Actions.h"
#include "swf/ExportContext.h"
#include "swf/FontRequirementsVisitor.h"
#include "swf/ImageCyclerSwf.h"
#include "swf/LeftOut.h"
#include "swf/MovieMedia.h"
#include "swf/SoundActorSwf.h"
#include "swf/SwfFont.h"

#include <algorithm>
#include <string>

namespace swf {

ProductionSwf::ProductionSwf(model::Production& production)
    : production_(production), movie_(std::make_unique<flash::FObjCollection>()),
      fonts_(std::make_unique<SwfFontDictionary>()), media_(std::make_unique<MovieMedia>())
{
    // Every movie numbers its characters from 1, even after an export that failed half-way.
    flash::FObjCollection::resetCharacterIds();
    exportContext().movie = movie_.get();
    exportContext().fonts = fonts_.get();
    exportContext().media = media_.get();
    exportContext().actorNames.clear();
    exportContext().reportedLeftOut.clear();
}

ProductionSwf::~ProductionSwf()
{
    scenes_.clear();
    exportContext().movie = nullptr;
    exportContext().fonts = nullptr;
    exportContext().media = nullptr;
    exportContext().actorNames.clear();
    exportContext().reportedLeftOut.clear();
}

namespace {
// Whether the actor is, or holds at any depth, an export of one of the kinds.
template <typename... Kinds>
bool holdsAny(const ActorSwf& actor)
{
    if ((dynamic_cast<const Kinds*>(&actor) || ...))
        return true;
    if (const auto* group = dynamic_cast<const ActorGroupSwf*>(&actor))
        return std::any_of(group->children().begin(), group->children().end(),
                           [](const auto& child) { return holdsAny<Kinds...>(*child); });
    return false;
}
} // namespace

void ProductionSwf::prepareScenes()
{
    for (const auto& scene : production_.scenes()) {
        auto sceneSwf = std::make_unique<SceneSwf>(*scene);
        sceneSwf->createChildren();
        hasSounds_ = hasSounds_ || holdsAny<SoundActorSwf>(*sceneSwf);
        sceneHoldsMedia_.push_back(holdsAny<SoundActorSwf, ImageCyclerSwf>(*sceneSwf));
        scenes_.push_back(std::move(sceneSwf));
    }
    reportLeftOutScripts(production_);
    FontRequirementsVisitor visitor(*fonts_);
    production_.accept(visitor);
    fonts_->addFontsToMovie(*movie_);
}

void ProductionSwf::beginScene(size_t sceneIndex)
{
    // The pictures and sounds that the scene brings in mid-way are defined before its clip.
    // A scene without cyclers or sounds needs none, and its clip then goes into the movie as it is
    // made instead of waiting for the group to close.
    media_->beginScene(*movie_, sceneIndex, sceneHoldsMedia_.at(sceneIndex));
    frame_ = 0;
    scenes_.at(sceneIndex)->begin(static_cast<int>(sceneIndex));
}

void ProductionSwf::exportSceneFrame(size_t sceneIndex)
{
    media_->setFrame(frame_++);
    scenes_.at(sceneIndex)->exportFrame();
}

void ProductionSwf::endScene(size_t sceneIndex)
{
    scenes_.at(sceneIndex)->end();
    media_->endScene();
}

void ProductionSwf::addOpeningFrames(size_t sceneCount)
{
    flash::FObjCollection& movie = *movie_;
    const platform::ColorRef background = platform::resolveColor(production_.backgroundColor());
    const platform::ColorRef text = platform::resolveColor(production_.textColor());

    // Frame 1: the loading message.
    movie.addObject(flash::FCTSetBackgroundColor(flash::FColor(
        platform::redOf(background), platform::greenOf(background), platform::blueOf(background))));
    movie.addObject(flash::FCTFrameLabel(flash::FString("init")));
    auto font = flash::FDTDefineFont2::deviceSans();
    const std::uint16_t fontId = font->characterId();
    movie.addObject(std::move(font));
    flash::FDTDefineEditText::Fields fields;
    fields.hasFont = true;
    fields.hasTextColor = true;
    fields.readOnly = true;
    fields.multiline = true;
    fields.wordWrap = true;
    fields.hasText = true;
    fields.noSelect = true;
    fields.hasLayout = true;
    fields.fontId = fontId;
    fields.fontHeight = 320;
    fields.textColor =
        flash::FColor(platform::redOf(text), platform::greenOf(text), platform::blueOf(text), 255);
    fields.leading = 40;
    fields.variableName = flash::FString("loadingMsg12432");
    fields.initialText = flash::FString("Loading content...");
    auto message = std::make_unique<flash::FDTDefineEditText>(flash::FRect(200, 200, 4000, 4000), fields);
    const std::uint16_t messageId = message->characterId();
    movie.addObject(std::move(message));
    movie.addObject(flash::FCTPlaceObject2::place(1, messageId));
    auto init = std::make_unique<flash::FCTDoAction>();
    actions::push(*init, "state");
    actions::push(*init, "g");
    actions::add<flash::FActionSetVariable>(*init);
    actions::push(*init, "scene");
    actions::push(*init, "0");
    actions::add<flash::FActionSetVariable>(*init);
    actions::push(*init, "numScenes");
    actions::push(*init, std::to_string(sceneCount));
    actions::add<flash::FActionSetVariable>(*init);
    movie.addObject(std::move(init));
    movie.addObject(std::make_unique<flash::FCTShowFrame>());

    // Frame 2: loops back to "init" until the last frame is loaded. Once it is, the jump lands on
    // the third byte of the following push, a zero that ends the action list, and play goes on.
    auto preload = std::make_unique<flash::FCTDoAction>();
    actions::push(*preload, std::to_string(sceneCount + 3));
    actions::add<flash::FActionWaitForFrame2>(*preload, 1);
    actions::add<flash::FActionJump>(*preload, 2);
    actions::push(*preload, "init");
    actions::add<flash::FActionGotoFrame2>(*preload, true);
    movie.addObject(std::move(preload));
    movie.addObject(std::make_unique<flash::FCTShowFrame>());

    // Frame 3: the dispatcher.
    movie.addObject(std::make_unique<flash::FCTFrameLabel>(flash::FString("mainplay")));
    movie.addObject(std::make_unique<flash::FCTRemoveObject2>(1));
    auto dispatch = std::make_unique<flash::FCTDoAction>();
    addDispatchActions(*dispatch, sceneCount, hasSounds_);
    movie.addObject(std::move(dispatch));
    movie.addObject(std::make_unique<flash::FCTShowFrame>());
}

void addDispatchActions(flash::FCTDoAction& list, size_t sceneCount, bool stopSounds)
{
    using namespace actions;
    if (stopSounds)
        add<flash::FActionStopSounds>(list);
    const std::string lastIndex = std::to_string(static_cast<long long>(sceneCount) - 1);
    // Byte sizes of the skipped blocks: actions 41 to 43, and 29 to 40.
    const int B = 16 + static_cast<int>(lastIndex.size());

    // "n": the next scene, wrapping from the last to the first.
    push(list, "state");
    add<flash::FActionGetVariable>(list);
    push(list, "n");
    add<flash::FActionStringEquals>(list);
    add<flash::FActionNot>(list);
    add<flash::FActionIf>(list, 79);
    push(list, "scene");
    push(list, "scene");
    add<flash::FActionGetVariable>(list);
    push(list, "1");
    add<flash::FActionAdd>(list);
    add<flash::FActionSetVariable>(list);
    push(list, "scene");
    add<flash::FActionGetVariable>(list);
    push(list, "numScenes");
    add<flash::FActionGetVariable>(list);
    add<flash::FActionEquals>(list);
    add<flash::FActionNot>(list);
    add<flash::FActionIf>(list, 17);
    push(list, "scene");
    push(list, "0");
    add<flash::FActionSetVariable>(list);

    // "p": the previous scene, wrapping from the first to the last.
    push(list, "state");
    add<flash::FActionGetVariable>(list);
    push(list, "p");
    add<flash::FActionStringEquals>(list);
    add<flash::FActionNot>(list);
    add<flash::FActionIf>(list, 55 + B);
    push(list, "scene");
    push(list, "scene");
    add<flash::FActionGetVariable>(list);
    push(list, "-1");
    add<flash::FActionAdd>(list);
    add<flash::FActionSetVariable>(list);
    push(list, "scene");
    add<flash::FActionGetVariable>(list);
    push(list, "-1");
    add<flash::FActionEquals>(list);
    add<flash::FActionNot>(list);
    add<flash::FActionIf>(list, B);
    push(list, "scene");
    push(list, lastIndex);
    add<flash::FActionSetVariable>(list);

    // Then to the chosen scene's frame.
    push(list, "state");
    push(list, "n");
    add<flash::FActionSetVariable>(list);
    push(list, "sf");
    push(list, "scene");
    add<flash::FActionGetVariable>(list);
    add<flash::FActionStringAdd>(list);
    add<flash::FActionGotoFrame2>(list, true);
}

} // namespace swf
