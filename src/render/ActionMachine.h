// The action machine of movies up to version 4: a stack of strings and numbers, variables per
// timeline, target paths, and the actions that steer timelines. Actions of later versions that
// it does not know are skipped with a warning naming them.
#pragma once

#include "render/DisplayList.h"
#include "render/Value.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace render {

class Player;

// Nested Call actions (a frame's actions calling another frame's) beyond this are not run.
inline constexpr int kLargestCallDepth = 16;

class ActionMachine {
public:
    explicit ActionMachine(Player& player);

    // Runs an action list with `clip` as the timeline it belongs to.
    void run(Clip& clip, std::span<const std::uint8_t> code);

    // Sets the variable (a name or a target path "/a/b:name" from `base`) to `text` when it has
    // no value yet: what placing a text field bound to it does.
    void initialiseVariable(Clip& base, const std::string& path, const std::string& text);

private:
    Clip* resolveTarget(Clip& base, const std::string& path) const;
    void runList(Clip& clip, std::span<const std::uint8_t> code, int callDepth);
    Value pop();
    void push(Value v) { stack_.push_back(std::move(v)); }
    double popNumber() { return pop().toNumber(version_); }
    std::string popString() { return pop().toString(version_); }
    Value truth(bool b) const;

    // A variable path split into its timeline and name; nullptr timeline when the path leads
    // nowhere.
    std::pair<Clip*, std::string> splitVariable(Clip& base, const std::string& path) const;
    void setVariable(Clip& base, const std::string& path, Value value);
    Value getVariable(Clip& base, const std::string& path) const;
    Value getProperty(Clip& clip, int index) const;
    void setProperty(Clip& clip, int index, const Value& value);
    void gotoFrameValue(Clip& clip, const Value& frame, bool play);

    Player& player_;
    std::uint8_t version_;
    std::vector<Value> stack_;
    std::vector<std::string> warnedActions_;
};

} // namespace render
