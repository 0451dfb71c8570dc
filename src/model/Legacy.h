// Classes that only let old files load; they are written back as their bases.
#pragma once

#include "model/InstantScript.h"
#include "model/TimedScript.h"

namespace model {

// An intensity script of old files: two 32-bit operands, the second the target intensity.
class Phaser : public TimedScript {
public:
    Phaser() : TimedScript(3) {}
    void readOperands(ufos::ObjInputStream& in) override;
};

// A URL link of old files, read as an instant script.
class UrlLinkAction : public InstantScript {
public:
    UrlLinkAction() = default;
};

} // namespace model
