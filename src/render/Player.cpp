/*
 * Plays movie timelines on a tree of Clips rooted at _level0. advance steps each playing timeline,
 * parent before children. gotoFrame replays placement and removal tags into Slots, then reconciles
 * them with the clip's current children, creating new ones through instantiate. Frame actions and
 * button actions go into a queue that runQueue drains through an ActionMachine. Clips are owned by
 * shared_ptr in their DisplayObjects, while the queue, hover and press hold weak_ptrs, so removed
 * clips are skipped. Each frame and each pointer event gets a fresh action budget.
 */
#include "render/Player.h"

#include "render/ActionMachine.h"
#include "render/HitTest.h"
#include "render/TagCodes.h"

#include <algorithm>
#include <map>
#include <vector>

namespace render {

namespace {

// What the timeline says is at a depth, as a goto works it out before changing the display list.
struct Slot {
    std::uint16_t characterId = 0;
    // Together with characterId, this is what tells whether an object is still the same placement.
    // A character placed again at the same depth counts as a new object.
    std::size_t placedFrame = 0;
    Matrix matrix;
    ColorTransform color;
    std::uint16_t ratio = 0;
    std::string name;
    std::uint16_t clipDepth = 0;
};

// A plain placement, or a move at an empty depth, starts a fresh Slot that replaces the depth. A
// move that names a different character swaps it in and resets placedFrame but keeps the other
// fields. After that, only the fields the tag carries overwrite the Slot.
void apply(const Placement& p, std::size_t frame, std::map<std::uint16_t, Slot>& state)
{
    auto it = state.find(p.depth);
    if (!p.move || it == state.end()) {
        if (!p.characterId)
            return; // a move of nothing
        Slot slot;
        slot.characterId = *p.characterId;
        slot.placedFrame = frame;
        it = state.insert_or_assign(p.depth, slot).first;
    } else if (p.characterId && *p.characterId != it->second.characterId) {
        it->second.characterId = *p.characterId;
        it->second.placedFrame = frame;
    }
    Slot& slot = it->second;
    if (p.matrix)
        slot.matrix = *p.matrix;
    if (p.color)
        slot.color = *p.color;
    if (p.ratio)
        slot.ratio = *p.ratio;
    if (p.name)
        slot.name = *p.name;
    if (p.clipDepth)
        slot.clipDepth = *p.clipDepth;
}

// The clips among the children as they are now; those that the frames run meanwhile remove are
// gone when their turn comes.
std::vector<std::weak_ptr<Clip>> childClips(const Clip& clip)
{
    std::vector<std::weak_ptr<Clip>> children;
    for (const auto& [depth, object] : clip.children)
        if (object.clip)
            children.push_back(object.clip);
    return children;
}

// characterId and placedFrame are left out because they decide an object's identity. Callers set
// them themselves.
void copyInto(const Slot& slot, DisplayObject& object)
{
    object.matrix = slot.matrix;
    object.color = slot.color;
    object.ratio = slot.ratio;
    object.name = slot.name;
    object.clipDepth = slot.clipDepth;
}

} // namespace

// The root clip points to rootObject_ as its own object, and rootObject_ owns the root clip.
// movie_ is a reference, so the Movie must outlive the Player.
Player::Player(const Movie& movie, TraceSink trace, std::size_t actionBudget)
    : movie_(movie), trace_(std::move(trace)), root_(std::make_shared<Clip>()), actionBudget_(actionBudget)
{
    root_->timeline = &movie.timeline();
    root_->self = &rootObject_;
    rootObject_.clip = root_;
    rootObject_.name = "_level0";
}

double Player::timeMs() const
{
    // A rate of 0 or less is taken as 1. At 12 fps, 3 frames shown gives 250 ms.
    const double rate = movie_.header().frameRate > 0 ? movie_.header().frameRate : 1;
    return static_cast<double>(framesShown_) * 1000.0 / rate;
}

void Player::advance()
{
    // The budget is refilled and the warning re-armed for each frame. framesShown_ goes up before
    // the frame runs, so the warnings and sound events it produces carry the new frame number.
    actionsLeft_ = actionBudget_;
    budgetWarned_ = false;
    ++framesShown_;
    runFrame(*root_);
    runQueue();
    if (pointer_)
        updateHover();
}

void Player::startEvent()
{
    actionsLeft_ = actionBudget_;
    budgetWarned_ = false;
}

void Player::movePointer(Point point)
{
    pointer_ = point;
    startEvent();
    updateHover();
}

void Player::updateHover()
{
    // The pointer stays where it was, but the stage may have changed under it, so the button is
    // looked up again.
    Clip* const under = pointer_ ? buttonAt(movie_, *root_, *pointer_) : nullptr;
    const std::shared_ptr<Clip> left = hovered_.lock();
    if (left.get() == under)
        return;
    // A button taken off the stage meanwhile is left without a roll-out.
    if (left && left->parent) {
        showButtonState(*left, kButtonUp);
        queueButtonActions(*left, kOverUpToIdle);
    }
    hovered_.reset();
    if (under) {
        hovered_ = sharedOf(*under);
        showButtonState(*under, kButtonOver);
        queueButtonActions(*under, kIdleToOverUp);
    }
    runQueue();
}

void Player::pressPointer()
{
    startEvent();
    const std::shared_ptr<Clip> button = hovered_.lock();
    // The press is ignored when no button is hovered, or when the hovered one has no parent, which
    // is taken as off the stage.
    if (!button || !button->parent)
        return;
    pressed_ = button;
    showButtonState(*button, kButtonDown);
    queueButtonActions(*button, kOverUpToOverDown);
    runQueue();
}

void Player::releasePointer()
{
    startEvent();
    const std::shared_ptr<Clip> button = pressed_.lock();
    // Cleared before the checks, so every release ends the press even when nothing is released.
    pressed_.reset();
    // The press's actions may have taken the button away: then there is nothing to release.
    if (!button || !button->parent)
        return;
    showButtonState(*button, kButtonOver);
    queueButtonActions(*button, kOverDownToOverUp);
    runQueue();
    // What the release changed may have brought another button under the pointer.
    updateHover();
}

void Player::click(Point point)
{
    movePointer(point);
    pressPointer();
    releasePointer();
}

void Player::queueButtonActions(Clip& clip, std::uint16_t conditions)
{
    // Actions run on the button's parent clip. A condition entry matches when it shares any bit
    // with the transitions given.
    if (!clip.button || !clip.parent)
        return;
    for (const ButtonActions& entry : clip.button->actions)
        if (entry.conditions & conditions)
            queue_.push_back({sharedOf(*clip.parent), entry.actions});
}

void Player::showButtonState(Clip& clip, std::uint8_t state)
{
    // Asking for the state already shown does nothing. The state is stored before the children are
    // rebuilt.
    if (!clip.button || clip.buttonState == state)
        return;
    clip.buttonState = state;
    // The records of the state by depth; a later record at a depth replaces an earlier one.
    std::map<std::uint16_t, const ButtonRecord*> wanted;
    for (const ButtonRecord& record : clip.button->records)
        if (record.states & state)
            wanted[record.depth] = &record;
    // A child stays only when the wanted record at its depth has the same character. Its matrix
    // and color are updated in place, so its clip keeps playing; every other child is erased.
    for (auto it = clip.children.begin(); it != clip.children.end();) {
        const auto record = wanted.find(it->first);
        if (record == wanted.end() || record->second->characterId != it->second.characterId) {
            it = clip.children.erase(it);
            continue;
        }
        it->second.matrix = record->second->matrix;
        it->second.color = record->second->color;
        ++it;
    }
    // Depths not yet filled get new objects. A sprite made here shows its first frame on the next
    // startNewClips.
    for (const auto& [depth, record] : wanted) {
        if (clip.children.count(depth) != 0)
            continue;
        DisplayObject& part = clip.children[depth];
        part.characterId = record->characterId;
        part.matrix = record->matrix;
        part.color = record->color;
        instantiate(clip, part);
    }
}

std::shared_ptr<Clip> Player::sharedOf(Clip& clip) const
{
    return clip.shared_from_this();
}

void Player::runFrame(Clip& clip)
{
    // A clip not yet on any frame goes to frame 0. A playing clip with several frames steps
    // forward and wraps: frame 4 of 5 goes to 0. The children are taken after the goto, so clips
    // it placed reach their frame 0 in this same pass.
    if (clip.timeline) {
        if (!clip.frame)
            gotoFrame(clip, 0);
        else if (clip.playing && clip.frameCount() > 1)
            gotoFrame(clip, (*clip.frame + 1) % clip.frameCount());
    }
    for (const std::weak_ptr<Clip>& weak : childClips(clip))
        if (const std::shared_ptr<Clip> child = weak.lock())
            runFrame(*child);
}

void Player::startNewClips(Clip& clip)
{
    // Only clips without a frame are moved; the others keep their playheads.
    if (clip.timeline && !clip.frame)
        gotoFrame(clip, 0);
    for (const std::weak_ptr<Clip>& weak : childClips(clip))
        if (const std::shared_ptr<Clip> child = weak.lock())
            startNewClips(*child);
}

void Player::runQueue()
{
    // Actions can place sprites whose first frames queue more actions, so the queue is drained
    // repeatedly until a pass leaves it empty. Once the budget is spent, whatever is left is
    // dropped, which stops an endless place-and-run cycle.
    ActionMachine machine(*this);
    while (true) {
        while (!queue_.empty()) {
            // Copied before pop_front, which destroys the front entry.
            const QueuedActions entry = queue_.front();
            queue_.pop_front();
            if (const std::shared_ptr<Clip> clip = entry.clip.lock())
                machine.run(*clip, entry.code);
        }
        // Clips that the actions placed show their first frame now, and its actions run too.
        startNewClips(*root_);
        if (queue_.empty())
            return;
        if (actionsLeft_ == 0) {
            queue_.clear();
            return;
        }
    }
}

bool Player::spendAction()
{
    if (actionsLeft_ > 0) {
        --actionsLeft_;
        return true;
    }
    // Only the first overrun of a frame or event warns; later ones just return false.
    if (!budgetWarned_) {
        budgetWarned_ = true;
        movie_.warnings().add("the actions of frame " + std::to_string(framesShown_) + " ran more than " +
                              std::to_string(actionBudget_) +
                              " steps (an endless loop?); the rest of them were skipped");
    }
    return false;
}

std::uint32_t Player::nextRandom()
{
    // A linear congruential generator (Knuth's MMIX constants); the high bits are the number.
    randomState_ = randomState_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift keeps the top 31 bits, so every result is below 2^31. randomState_ starts from the
    // same seed in each Player.
    return static_cast<std::uint32_t>(randomState_ >> 33);
}

void Player::trace(const std::string& line) const
{
    if (trace_)
        trace_(line);
}

void Player::gotoFrame(Clip& clip, std::size_t target)
{
    if (!clip.timeline)
        return;
    // The target is held to the last frame: 10 in a 5-frame clip becomes 4. Going to the frame
    // already shown changes nothing and queues no actions.
    target = std::min(target, clip.frameCount() - 1);
    if (clip.frame && *clip.frame == target)
        return;
    // A forward goto starts from the current timeline objects and replays only the later frames:
    // going from 2 to 5 replays frames 3, 4 and 5. A first or backward goto starts empty and
    // replays from frame 0.
    const bool rewind = !clip.frame || target < *clip.frame;
    std::map<std::uint16_t, Slot> state;
    if (!rewind)
        for (const auto& [depth, object] : clip.children)
            if (object.fromTimeline)
                state[depth] = Slot{object.characterId, object.placedFrame, object.matrix,   object.color,
                                    object.ratio,       object.name,        object.clipDepth};
    const std::size_t from = rewind ? 0 : *clip.frame + 1;
    for (std::size_t f = from; f <= target; ++f)
        for (const Tag& t : clip.timeline->frames[f].tags) {
            if (t.code == tag::PlaceObject || t.code == tag::PlaceObject2) {
                if (const std::optional<Placement> p = readPlacement(t))
                    apply(*p, f, state);
                else
                    movie_.warnings().add(tag::name(t.code) + " is cut short and is ignored");
            } else if (t.code == tag::RemoveObject || t.code == tag::RemoveObject2) {
                if (const std::optional<std::uint16_t> depth = readRemovedDepth(t))
                    state.erase(*depth);
            }
        }

    // Objects that stay keep their state (a sprite its frame); the others go, new ones come.
    for (auto it = clip.children.begin(); it != clip.children.end();) {
        DisplayObject& object = it->second;
        const auto slot = state.find(it->first);
        // Objects not made by the timeline, such as clones, are left alone. They also keep their
        // depth, because the loop below skips any depth that is filled.
        if (!object.fromTimeline) {
            ++it;
        } else if (slot != state.end() && slot->second.characterId == object.characterId &&
                   slot->second.placedFrame == object.placedFrame) {
            copyInto(slot->second, object);
            ++it;
        } else {
            it = clip.children.erase(it);
        }
    }
    for (const auto& [depth, slot] : state) {
        if (clip.children.count(depth) != 0)
            continue;
        DisplayObject& object = clip.children[depth];
        object.characterId = slot.characterId;
        object.placedFrame = slot.placedFrame;
        copyInto(slot, object);
        instantiate(clip, object);
    }
    // The frame is set first, and only the target frame's actions are queued, not those of the
    // frames passed over.
    clip.frame = target;
    for (const Tag& t : clip.timeline->frames[target].tags) {
        if (t.code == tag::DoAction) {
            queue_.push_back({sharedOf(clip), t.body});
        } else if (t.code == tag::StartSound) {
            // Sounds start in the frame that holds them, as the frame is shown (not in the frames
            // a goto passes over).
            if (Expected<StartSound> start = readStartSound(t.body))
                soundEvents_.push_back(SoundEvent{framesShown_, SoundEventKind::Start, *start});
            else
                movie_.warnings().add(tag::name(t.code) + " is cut short and is not played");
        }
    }
}

void Player::stopAllSounds()
{
    soundEvents_.push_back(SoundEvent{framesShown_, SoundEventKind::StopAll, {}});
}

void Player::instantiate(Clip& parent, DisplayObject& object)
{
    const Character* character = movie_.character(object.characterId);
    // The object stays in the display list with no clip.
    if (!character) {
        movie_.warnings().add("character " + std::to_string(object.characterId) +
                              " is placed but never defined (or cannot be read)");
        return;
    }
    const auto* sprite = std::get_if<Sprite>(character);
    const auto* button = std::get_if<Button>(character);
    // Only sprites and buttons get a clip. A text field with a variable sets that variable on the
    // parent clip instead.
    if (!sprite && !button) {
        if (const auto* field = std::get_if<EditText>(character); field && !field->variable.empty())
            ActionMachine(*this).initialiseVariable(parent, field->variable, field->initialText);
        return;
    }
    // A clip past the nesting limit is not made; the object stays without a clip.
    if (parent.nesting + 1 > kLargestNesting) {
        movie_.warnings().add("sprites and buttons nested deeper than " + std::to_string(kLargestNesting) +
                              " levels are not drawn");
        return;
    }
    auto clip = std::make_shared<Clip>();
    clip->parent = &parent;
    clip->self = &object;
    clip->nesting = parent.nesting + 1;
    object.clip = clip;
    if (sprite) {
        clip->timeline = &sprite->timeline;
        // Leaving frame empty is what makes runFrame or startNewClips take the sprite to frame 0.
        return; // its first frame runs after its parent's frame
    }
    clip->button = button;
    showButtonState(*clip, kButtonUp);
}

void Player::cloneClip(Clip& source, const std::string& name, std::uint16_t depth)
{
    // The root has no parent, so it cannot be cloned.
    if (!source.parent || !source.self)
        return;
    Clip& parent = *source.parent;
    // The clip is reset so that instantiate makes a new one. A sprite clone therefore starts from
    // frame 0. fromTimeline is cleared so that gotoFrame leaves the clone alone.
    DisplayObject copy = *source.self;
    copy.clip.reset();
    copy.name = name;
    copy.fromTimeline = false;
    // Whatever was at that depth is replaced.
    parent.children.erase(depth);
    DisplayObject& object = parent.children.emplace(depth, copy).first->second;
    instantiate(parent, object);
}

void Player::removeClone(Clip& clip)
{
    // Only clones are removed. Timeline objects and the root are ignored.
    if (!clip.parent || !clip.self || clip.self->fromTimeline)
        return;
    Clip& parent = *clip.parent;
    // The clip knows its object but not its depth, so the object is found by address.
    for (auto it = parent.children.begin(); it != parent.children.end(); ++it)
        if (&it->second == clip.self) {
            parent.children.erase(it);
            return;
        }
}

namespace {

bool timelineStopped(const Clip& clip)
{
    return !clip.timeline || !clip.playing || clip.frameCount() <= 1;
}

} // namespace

bool Player::waitsForAClick() const
{
    // Only the root and its direct children are checked. Children without a clip, such as shapes,
    // count as stopped.
    return timelineStopped(*root_) &&
           std::all_of(root_->children.begin(), root_->children.end(), [](const auto& child) {
               return !child.second.clip || timelineStopped(*child.second.clip);
           });
}

} // namespace render
