// The base of everything that reacts to events: the production and every actor. A handler owns its
// events; each event sorts its scripts into script groups.
#pragma once

#include "model/ReadGuard.h"
#include "undo/Subject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace model {

class Actor;
class ProductionVisitor;
class Script;
class SEvent;

class SEventHandler : public undo::Subject, public Readable {
public:
    SEventHandler();
    ~SEventHandler() override;

    std::int16_t classId() const override { return 1130; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    // Empties the running list and resets every event's scripts.
    virtual void resetForPlay();
    // Whether a script can target this handler: timed = attribute ids, otherwise instant operations.
    virtual bool acceptsScript(bool timed, int kind) const;
    virtual void setName(const std::string& name);
    virtual std::string name() const;
    // The visitor visits the handler, then each event, until it is done.
    virtual void accept(ProductionVisitor& visitor);
    // Adds the script to the event of the type (created when missing). False when refused.
    virtual bool addScript(std::uint8_t type, std::unique_ptr<Script> script);
    // Puts every targeted script of the event of the type on its actor's running list.
    virtual void startEvent(std::uint8_t type);
    virtual void removeEvent(std::uint8_t type);
    virtual Script* firstScript(std::uint8_t type) const;
    virtual SEvent* findEvent(std::uint8_t type) const;
    virtual SEvent* eventContaining(const Script* script) const;
    virtual void postLoad();
    virtual void removeAllEvents();

    const std::vector<std::unique_ptr<SEvent>>& events() const { return events_; }
    // Takes the event out of the list; null when it is not there.
    std::unique_ptr<SEvent> takeEvent(const SEvent* event);
    void appendEvent(std::unique_ptr<SEvent> event);

    // The scripts running on this handler (not owned).
    std::vector<Script*>& currentScripts() { return currentScripts_; }
    const std::vector<Script*>& currentScripts() const { return currentScripts_; }

    // The handler's own stored name (a scene keeps a second, shown name).
    const std::string& handlerName() const { return name_; }

protected:
    std::string name_ = "untitled";

private:
    std::vector<std::unique_ptr<SEvent>> events_;
    std::vector<Script*> currentScripts_;
};

} // namespace model
