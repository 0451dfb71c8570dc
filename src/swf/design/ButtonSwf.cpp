/*
 * Builds a menu item's SWF button. The constructor adds an invisible rectangle over the group when
 * the group has none, and createChildren exports that rectangle ahead of the group's own children.
 * begin makes the DefineButton2 and begins the children, whose placeChild calls add each child's
 * up, over-and-down and hit records at depths handed out by ButtonDepths. It then attaches the
 * release and roll-over conditions before start places the button.
 */
#include "swf/design/ButtonSwf.h"
#include "platform/Diagnostics.h"

#include "flash/FButtons.h"
#include "flash/FObjCollection.h"
#include "model/ColorScript.h"
#include "model/InstantScript.h"
#include "model/MultiLineTextActor.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/RectangleActor.h"
#include "model/SEvent.h"
#include "model/Scene.h"
#include "model/design/DesignGroup.h"
#include "model/design/Menu.h"
#include "model/design/MenuItem.h"
#include "platform/SystemColors.h"
#include "platform/Text.h"
#include "swf/ButtonActions.h"
#include "swf/ExportContext.h"

#include <algorithm>
#include <cstdio>

namespace swf {

namespace {
// Event flags of the two transitions a menu button reacts to.
constexpr int kRelease = 6;  // over-down to over-up: the item was pressed
constexpr int kRollOver = 9; // idle to over-up: the mouse came over the item

// The script of the event that acts on the actor, or null.
const model::Script* scriptTargeting(const model::SEvent& event, const model::Actor& actor)
{
    // Groups and their scripts are searched in order, and the first script aimed at the actor
    // wins; any later one is ignored.
    for (const auto& group : event.groups())
        for (const auto& script : group->scripts())
            if (script->actor() == &actor)
                return script.get();
    return nullptr;
}
} // namespace

ButtonSwf::ButtonSwf(model::DesignGroup& group, model::MenuItem* item) : DesignActorSwf(group), item_(item)
{
    const bool hasRectangle =
        std::any_of(group.children().begin(), group.children().end(), [](const auto& c) {
            return dynamic_cast<const model::RectangleActor*>(c.get()) != nullptr;
        });
    if (hasRectangle)
        return;
    const model::Point position = group.getPosition();
    const model::Point size = group.getSize();
    // The hit area spans the group's position and size and gets intensity 0, so it can be hit but
    // is not seen.
    hitArea_ = std::make_unique<model::RectangleActor>(position.x, position.y, size.x, size.y, 255);
    hitArea_->setIntensity(0);
    hitArea_->resetForPlay();
}

ButtonSwf::~ButtonSwf()
{
    // The children's exports refer to the hit area; they go first.
    children_.clear();
    hitArea_.reset();
}

model::Menu* ButtonSwf::menu() const
{
    return dynamic_cast<model::Menu*>(actor_.getParent());
}

void ButtonSwf::createChildren()
{
    if (hitArea_)
        if (std::unique_ptr<ActorSwf> e = makeChildExport(*hitArea_))
            appendChild(std::move(e));
    DesignActorSwf::createChildren();
}

void ButtonSwf::addDefinition(std::unique_ptr<flash::FObj> definition)
{
    exportContext().movie->addObject(std::move(definition));
}

int ButtonSwf::sceneIndex() const
{
    const model::Scene* scene = nullptr;
    // Model ancestors are searched first; the export parents are searched only when no model
    // ancestor is a scene, which covers a menu in a common layer.
    for (const model::Actor* a = actor_.getParent(); a && !scene; a = a->getParent())
        scene = dynamic_cast<const model::Scene*>(a);
    // A menu in a common layer belongs to no scene of its own: the scene being exported shows it.
    for (const ActorGroupSwf* p = parent_; p && !scene; p = p->parent())
        if (auto* s = dynamic_cast<const SceneSwf*>(p))
            scene = &s->scene();
    if (!scene)
        return 0;
    const model::Production* production = scene->production();
    if (!production)
        if (const model::ProductionManager* manager = model::ProductionManager::currentManager())
            production = manager->production();
    const int index = production ? production->indexOfScene(scene) : -1;
    // A scene the production does not list gives -1, which is clamped to 0, as is having no scene
    // at all; index 0 is then passed on.
    return std::max(index, 0);
}

void ButtonSwf::begin(int index)
{
    model::Menu* m = menu();
    auto button = std::make_unique<flash::FDTDefineButton2>(
        !(m && m->menuStyle() == model::kMenuRowWithoutDescription));
    // button_ must be set before beginChildren, because the children's placeChild calls add their
    // records to it and return early while it is null.
    button_ = button.get();
    index_ = index;
    beginChildren();

    auto press = std::make_unique<flash::FActionCondition>();
    press->addCondition(kRelease);
    // When the press action cannot be exported, the release condition is still added. The warning
    // names the item by its label or, when there is no item, by the group's name.
    if (!addPressActions(*press, item_ ? item_->action() : nullptr, sceneIndex())) {
        const std::string label = platform::cp1252ToUtf8(item_ ? item_->label() : actor_.name());
        platform::warning("the action of the menu item \"" + label +
                          "\" cannot be exported; pressing the item will do nothing");
    }
    button_->addActionCondition(std::move(press));

    if (m && m->descriptionActor()) {
        auto rollOver = std::make_unique<flash::FActionCondition>();
        rollOver->addCondition(kRollOver);
        // The description actor is addressed by its unique name; with no item, itemDescription
        // gets an empty list of lines.
        addRollOverActions(*rollOver, uniqueName(*m->descriptionActor()),
                           itemDescription(item_ ? item_->lines() : std::vector<std::string>{}));
        button_->addActionCondition(std::move(rollOver));
    }
    start(std::move(button), index);
}

void ButtonSwf::placeChild(ActorSwf& child, bool first)
{
    // Records are made only on the first placement; later calls add nothing.
    if (!first || !button_)
        return;
    const std::optional<std::uint16_t> definitionId = child.definitionId();
    if (!definitionId)
        return; // nothing to show (a picture that could not be read)
    const std::uint16_t id = *definitionId;
    // Depths are taken from id × 10 in 64 bits. Id 7 wants 70, 71 and 72, while id 7000 wants
    // 70000, which take truncates to 4464 and then moves up past any depth already in use.
    const std::int64_t base = static_cast<std::int64_t>(id) * 10;

    Transform up = child.computeTransform(true);
    button_->addButtonRecord(std::make_unique<flash::FButtonRecord2>(
        false, false, false, true, id, depths_.take(base), up.matrix.value_or(flash::FMatrix()), up.color));

    // Each state gets a fresh transform. The over-and-down record uses a highlight colour script
    // aimed at this child, applied at the child's current intensity, in place of the child's own
    // colour.
    Transform over = child.computeTransform(true);
    if (const model::SEvent* highlight = actor_.findEvent(model::kEventHighlight))
        if (auto* color =
                dynamic_cast<const model::ColorScript*>(scriptTargeting(*highlight, child.actor()))) {
            const Rgba rgba = rgbaOf(color->color(), child.actor().currentIntensity());
            over.color = child.makeColorTransform(rgba, false);
        }
    button_->addButtonRecord(
        std::make_unique<flash::FButtonRecord2>(false, true, true, false, id, depths_.take(base + 1),
                                                over.matrix.value_or(flash::FMatrix()), over.color));

    Transform hit = child.computeTransform(true);
    button_->addButtonRecord(
        std::make_unique<flash::FButtonRecord2>(true, false, false, false, id, depths_.take(base + 2),
                                                hit.matrix.value_or(flash::FMatrix()), hit.color));
}

} // namespace swf
