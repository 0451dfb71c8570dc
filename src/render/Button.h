// Buttons (DefineButton, DefineButton2): the characters of each state with their placement, and
// the actions run on transitions. A movie without a mouse shows the up state.
#pragma once

#include "render/Expected.h"
#include "render/Records.h"

#include <cstdint>
#include <span>
#include <vector>

namespace render {

enum ButtonState : std::uint8_t {
    kButtonUp = 0x01,
    kButtonOver = 0x02,
    kButtonDown = 0x04,
    kButtonHit = 0x08
};

// The transitions a button's actions run on (the bits of a DefineButton2 action's conditions).
enum ButtonTransition : std::uint16_t {
    kIdleToOverUp = 0x0001,     // the pointer comes over it (roll over)
    kOverUpToIdle = 0x0002,     // the pointer leaves it (roll out)
    kOverUpToOverDown = 0x0004, // pressed
    kOverDownToOverUp = 0x0008, // released over it: a DefineButton's actions run on this one
};

struct ButtonRecord {
    std::uint8_t states = 0; // ButtonState bits
    std::uint16_t characterId = 0;
    std::uint16_t depth = 0;
    Matrix matrix;
    ColorTransform color;
};

// Actions run on the transitions set in `conditions` (DefineButton: on release).
struct ButtonActions {
    std::uint16_t conditions = 0;
    std::span<const std::uint8_t> actions;
};

struct Button {
    std::vector<ButtonRecord> records;
    std::vector<ButtonActions> actions;
    bool trackAsMenu = false;
};

// DefineButton (7) and DefineButton2 (34), after the character id.
Expected<Button> readButton(BitReader& in);
Expected<Button> readButton2(BitReader& in);
// DefineButtonCxform (23), after the button id: one color transform per record, in order.
void readButtonColorTransforms(BitReader& in, Button& button);

} // namespace render
