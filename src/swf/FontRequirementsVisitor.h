// Walks a production and gathers, per font, the characters its texts need.
#pragma once

#include "model/Visitor.h"

namespace swf {

class SwfFontDictionary;

class FontRequirementsVisitor : public model::ProductionVisitor {
public:
    explicit FontRequirementsVisitor(SwfFontDictionary& fonts) : fonts_(fonts) {}
    void visitHandler(model::SEventHandler& handler) override;
    void visitScript(model::Script& script) override;

private:
    SwfFontDictionary& fonts_;
};

} // namespace swf
