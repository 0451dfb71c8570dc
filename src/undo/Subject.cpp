/*
 * Implements the links between model subjects and their watchers. An ObserverRef joins a subject's
 * list through observe, which always leaves the old subject first, and it leaves again when
 * destroyed; a Subject holds only raw pointers to its observers. Every notice a subject sends
 * calls setModified(true), including the one from its destructor.
 */
#include "undo/Subject.h"

#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include "undo/Modified.h"

#include <algorithm>

namespace undo {

Subject::~Subject()
{
    notifyObservers({kDestroyed, this});
    for (ObserverRef* observer : observers_)
        observer->subject_ = nullptr;
    observers_.clear();
}

void Subject::notifyObservers(const UpdateData& notice)
{
    if (notice.kind == kDestroyed) {
        // Each observer is expected to leave the list when told; one that stays is told once.
        std::vector<ObserverRef*> told;
        // Each pass tells the observer at the front; one that detaches lets the next move up, and
        // the loop ends at an empty list or at a front observer already told.
        while (!observers_.empty()) {
            ObserverRef* first = observers_.front();
            if (std::find(told.begin(), told.end(), first) != told.end())
                break;
            told.push_back(first);
            first->update(notice);
        }
    } else {
        // Iterates over a copy, so an observer may attach or detach during update.
        const std::vector<ObserverRef*> current = observers_;
        for (ObserverRef* observer : current)
            if (observer)
                observer->update(notice);
    }
    setModified(true);
}

void Subject::changed()
{
    notifyObservers({kChanged, this});
}

void Subject::attach(ObserverRef* observer)
{
    observers_.push_back(observer);
}

void Subject::detach(ObserverRef* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

ObserverRef::~ObserverRef()
{
    observe(nullptr);
}

void ObserverRef::write(ufos::ObjOutputStream& out) const
{
    out.writeObject(subject_);
}

void ObserverRef::read(ufos::ObjInputStream& in)
{
    observe(in.readObjectAs<Subject>());
}

void ObserverRef::update(const UpdateData&) {}

void ObserverRef::observe(Subject* subject)
{
    if (subject_)
        subject_->detach(this);
    subject_ = subject;
    if (subject_)
        subject_->attach(this);
}

} // namespace undo
