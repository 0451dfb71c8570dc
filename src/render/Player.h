// Plays a movie as a player does: frame after frame, each timeline's placements, removals and
// actions in order, sprites with their own timelines, buttons in their up state until a pointer is
// given (movePointer, pressPointer, releasePointer). Time is the movie's own: frame N is shown at
// N / frame rate seconds, whatever the machine does.
#pragma once

#include "render/DisplayList.h"
#include "render/Movie.h"
#include "render/SoundEvents.h"
#include "render/Warnings.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace render {

// Actions one frame may run, all timelines together: a script that loops for ever stops here with
// a warning, and the frame is shown as far as it got.
inline constexpr std::size_t kActionBudgetPerFrame = 1'000'000;
// Timelines inside one another (sprites placing sprites); deeper ones are not made, with a warning.
inline constexpr int kLargestNesting = 64;

class Player {
public:
    // Lines printed by the Trace action and by GetURL ("GetURL url [target]"), as they run.
    using TraceSink = std::function<void(const std::string&)>;

    // `actionBudget`: the actions one frame may run (kActionBudgetPerFrame unless told).
    explicit Player(const Movie& movie, TraceSink trace = {},
                    std::size_t actionBudget = kActionBudgetPerFrame);

    // Runs the next frame; the first call shows frame 1.
    void advance();
    // Frames shown so far (frame N of the playback after N calls of advance).
    std::uint64_t framesShown() const { return framesShown_; }
    // The movie's time at the frame shown, in milliseconds.
    double timeMs() const;
    // The main timeline and the clips placed on it (a movie's scenes) have stopped, or have a single
    // frame: the movie goes no further without a click, whatever loops inside them.
    bool waitsForAClick() const;

    // --- the pointer (a mouse the playback is given) ---
    // Moves the pointer to `point` (stage twips). The button under it (buttonAt) shows its over
    // state and runs its roll-over actions (idle to over-up); the one it left shows its up state
    // and runs its roll-out actions (over-up to idle). The pointer stays there: after each frame
    // the button under it is found again, as a player does under a mouse that does not move.
    void movePointer(Point point);
    // Presses the button under the pointer: it shows its down state and runs its press actions
    // (over-up to over-down).
    void pressPointer();
    // Releases it: the button pressed, if it is still on stage, shows its over state and runs its
    // release actions (over-down to over-up; a DefineButton's actions).
    void releasePointer();
    // A click: movePointer, pressPointer, releasePointer, each event's actions run before the next.
    void click(Point point);
    // Where the pointer is (stage twips); none before it was first moved.
    std::optional<Point> pointer() const { return pointer_; }

    // The sound events of the frames run since the last call (StartSound tags of the frames shown,
    // StopSounds actions), in the order they happened, each with its frame.
    std::vector<SoundEvent> takeSoundEvents() { return std::exchange(soundEvents_, {}); }

    const Clip& root() const { return *root_; }
    const Movie& movie() const { return movie_; }
    Warnings& warnings() const { return movie_.warnings(); }

    // --- used by the action machine ---
    // Moves the clip's playhead to `frame` (from 0, held to its frames) as a goto does: the
    // display list becomes what the timeline says there, keeping the objects that stay, and the
    // frame's actions are queued.
    void gotoFrame(Clip& clip, std::size_t frame);
    Clip& rootClip() { return *root_; }
    void trace(const std::string& line) const;
    // Spends one action of the frame's budget; false (with a warning, once per frame) when it is
    // spent.
    bool spendAction();
    // The next of the movie's random numbers: the same sequence in every playback, so that the same
    // movie always shows the same frames.
    std::uint32_t nextRandom();
    // A copy of the clip `source` as `name` at `depth` of its parent (duplicateMovieClip).
    void cloneClip(Clip& source, const std::string& name, std::uint16_t depth);
    // Removes a clip made by cloneClip; others stay.
    void removeClone(Clip& clip);
    // The StopSounds action: every sound stops.
    void stopAllSounds();

private:
    struct QueuedActions {
        std::weak_ptr<Clip> clip;
        std::span<const std::uint8_t> code;
    };

    void runFrame(Clip& clip);
    void startNewClips(Clip& clip);
    void runQueue();
    void instantiate(Clip& parent, DisplayObject& object);
    // Shows the characters of `state` in the button `clip` (those it shares with the state shown
    // stay as they are: a sprite in both goes on playing).
    void showButtonState(Clip& clip, std::uint8_t state);
    // Queues the button's actions for the transitions `conditions`, run on the timeline it is on.
    void queueButtonActions(Clip& clip, std::uint16_t conditions);
    // The actions of one pointer event get a frame's budget of their own.
    void startEvent();
    // Finds the button under the pointer again; the one it left and the one it came to change state.
    void updateHover();
    std::shared_ptr<Clip> sharedOf(Clip& clip) const;

    const Movie& movie_;
    TraceSink trace_;
    DisplayObject rootObject_;
    std::shared_ptr<Clip> root_;
    std::deque<QueuedActions> queue_;
    std::vector<SoundEvent> soundEvents_;
    std::uint64_t framesShown_ = 0;
    std::size_t actionBudget_;
    std::size_t actionsLeft_ = 0;
    bool budgetWarned_ = false;
    std::uint64_t randomState_ = 0x5EED;
    std::optional<Point> pointer_;
    std::weak_ptr<Clip> hovered_; // the button under the pointer
    std::weak_ptr<Clip> pressed_; // the button pressed and not yet released
};

} // namespace render
