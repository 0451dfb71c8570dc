// Guards against cycles of ownership in hostile files: while an object's fields are being read it
// is marked, and an owner never takes an object that is still being read (one of its own
// enclosing objects, met again as a back reference).
#pragma once

#include "ufos/ObjInputStream.h"

#include <memory>

namespace model {

class Readable {
public:
    bool beingRead() const { return beingRead_; }

protected:
    class ReadScope {
    public:
        explicit ReadScope(const Readable& object) : object_(object), previous_(object.beingRead_)
        {
            object_.beingRead_ = true;
        }
        ~ReadScope() { object_.beingRead_ = previous_; }
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        const Readable& object_;
        bool previous_;
    };

private:
    mutable bool beingRead_ = false;
};

// Takes an object read from the stream into ownership; null for null, for a back reference and
// for an object whose own read has not finished.
template <class T>
std::unique_ptr<T> takeRead(ufos::ObjInputStream& in, T* object)
{
    if (!object || object->beingRead())
        return nullptr;
    return in.take(object);
}

} // namespace model
