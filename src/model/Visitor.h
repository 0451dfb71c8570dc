// Walks over a production: handlers, events, script groups and scripts, in a fixed order, until
// the visitor says it is done.
#pragma once

#include "ufos/Pobject.h"

#include <cstdint>

namespace model {

class Script;
class ScriptGroup;
class SEvent;
class SEventHandler;

class Visitor : public ufos::Pobject {
public:
    std::int16_t classId() const override { return 28660; }
    virtual bool isDone() const { return done_; }

protected:
    bool done_ = false;
};

class ProductionVisitor : public Visitor {
public:
    std::int16_t classId() const override { return 27094; }
    virtual void visitHandler(SEventHandler& handler) {}
    virtual void visitEvent(SEvent& event) {}
    virtual void visitGroup(ScriptGroup& group) {}
    virtual void visitScript(Script& script) {}
};

// The latest end among the scene-start scripts of a scene, its layers and actors: it bounds a
// scene that runs until stopped.
class LatestStartOfSceneActionFinder : public ProductionVisitor {
public:
    std::int16_t classId() const override { return 27103; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    void visitEvent(SEvent& event) override;
    void visitScript(Script& script) override;

    std::int32_t latest() const { return latest_; }

private:
    bool inSceneStart_ = false;
    std::int32_t latest_ = 0;
};

} // namespace model
