// Subjects and their observers: every model object that others may watch tells them when it is
// destroyed, changed, or has something added or removed; every notice marks the design modified.
#pragma once

#include "ufos/Pobject.h"

#include <cstdint>
#include <vector>

namespace undo {

class Subject;

enum UpdateKind : std::uint8_t {
    kDestroyed = 1,
    kChanged = 2,
    kAdded = 3,
    kRemoved = 4,
};

struct UpdateData {
    std::uint8_t kind = kChanged;
    Subject* subject = nullptr; // what the notice is about
};

class ObserverRef;

class Subject : public ufos::Pobject {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    // Sends a kind-1 notice, then forgets the observers that stayed.
    ~Subject() override;

    std::int16_t classId() const override { return 30132; }
    virtual void notifyObservers(const UpdateData& notice);
    // A kind-2 notice about this subject.
    virtual void changed();

    const std::vector<ObserverRef*>& observers() const { return observers_; }

private:
    friend class ObserverRef;
    void attach(ObserverRef* observer);
    void detach(ObserverRef* observer);

    std::vector<ObserverRef*> observers_; // not owned: an observer leaves the list when destroyed
};

class ObserverRef : public ufos::Pobject {
public:
    ObserverRef() = default;
    ObserverRef(const ObserverRef&) = delete;
    ObserverRef& operator=(const ObserverRef&) = delete;
    ~ObserverRef() override;

    std::int16_t classId() const override { return 30133; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;

    // Does nothing here; concrete observers override it.
    virtual void update(const UpdateData& notice);
    // Leaves the old subject's list, then joins the new one's (null: observes nothing).
    void observe(Subject* subject);
    Subject* subject() const { return subject_; }

private:
    friend class Subject;
    Subject* subject_ = nullptr;
};

} // namespace undo
