/*
 * Reads the header in the constructor, then decodes objects by a tag byte: 0 for null, 1 for a new
 * object built through the reference table, 2 for the index of one read before. New objects stay
 * owned by the stream in unowned_ until a field takes them, and beingRead_ holds the objects whose
 * fields are still being read.
 */
#include "ufos/ObjInputStream.h"

#include "ufos/Trace.h"

#include <cstdio>

namespace ufos {

ObjInputStream::ObjInputStream(std::unique_ptr<InputStream> input, std::int32_t expectedSignature)
    : input_(std::move(input))
{
    if (!input_ || !input_->good())
        return;
    // The header is read as signature, version, reserved; a short input throws from the typed
    // reads, so headerRead_ stays false and isValid answers false.
    try {
        signature_ = input_->readLong();
        signatureMatched_ = signature_ == expectedSignature;
        version_ = input_->readUShort();
        reserved_ = input_->readLong();
        headerRead_ = true;
    } catch (const UfosException&) {
        headerRead_ = false;
    }
}

ObjInputStream::~ObjInputStream() = default;

bool ObjInputStream::isValid() const
{
    return signatureMatched_ && headerRead_ && input_ && input_->good();
}

void ObjInputStream::readRaw(void* buffer, size_t count)
{
    if (input_->read(buffer, count) != count)
        throw UfosException("Unexpected end of file");
}

Pobject* ObjInputStream::readObject()
{
    const std::int8_t tag = input_->readChar();
    switch (tag) {
    case 0:
        trace::readLine([] { return "Read NULL."; });
        return nullptr;
    case 1: {
        const std::int16_t classId = input_->readShort();
        // Objects nested without end (only damaged files have them) would exhaust the stack.
        if (beingRead_.size() >= static_cast<size_t>(kMaxDepth))
            throw UfosException("Objects nested too deeply");
        trace::readLine([&] { return ">Reading: " + std::to_string(classId); });
        Pobject* object = nullptr;
        {
            const trace::ReadNesting nesting;
            object = table_.create(classId, *this);
            trace::readLine([&] { return "Class:  " + trace::className(*object); });
            // Entered before its fields are read, so a tag-2 index met inside them, such as a
            // child pointing back to its parent, finds this object at the index it was just given.
            table_.add(object);
            beingRead_.push_back(object);
            // Popped on the throwing path too, or release would keep refusing this object
            // afterwards.
            try {
                object->read(*this);
            } catch (...) {
                beingRead_.pop_back();
                throw;
            }
            beingRead_.pop_back();
        }
        trace::readLine([&] { return "<Read: " + std::to_string(classId); });
        return object;
    }
    case 2: {
        const std::int32_t index = input_->readLong();
        // get answers null for an index outside the table, for example 5 when only 3 objects were
        // read, and that is treated as damage.
        Pobject* object = table_.get(index);
        if (!object) {
            trace::readLine([] { return "### Null index Ref ###"; });
            throw UfosException("Null reference in table");
        }
        trace::readLine([&] {
            return "Read Ref: " + std::to_string(object->classId()) + " Class: " + trace::className(*object);
        });
        return object;
    }
    default: {
        char text[64];
        std::snprintf(text, sizeof text, "Bad Ref while reading database file: %d.", static_cast<int>(tag));
        throw UfosException(text);
    }
    }
}

Pobject* ObjInputStream::keepUnowned(std::unique_ptr<Pobject> object)
{
    Pobject* raw = object.get();
    unowned_.emplace(raw, std::move(object));
    return raw;
}

std::unique_ptr<Pobject> ObjInputStream::release(const Pobject* object)
{
    // An enclosing object is still unowned while its fields are read; refusing it here keeps a
    // nested field from owning the object that contains it.
    for (const Pobject* enclosing : beingRead_)
        if (enclosing == object)
            return nullptr;
    auto it = unowned_.find(object);
    if (it == unowned_.end())
        return nullptr;
    std::unique_ptr<Pobject> owned = std::move(it->second);
    unowned_.erase(it);
    return owned;
}

std::vector<std::unique_ptr<Pobject>> ObjInputStream::takeUnowned()
{
    std::vector<std::unique_ptr<Pobject>> objects;
    objects.reserve(unowned_.size());
    for (auto& entry : unowned_)
        objects.push_back(std::move(entry.second));
    unowned_.clear();
    return objects;
}

// With bytesEach 4 and 10 bytes left, a count of 2 passes (8 bytes) and a count of 3 throws (12
// bytes); a bytesEach of zero or less skips the size test and rejects only negative counts.
void ObjInputStream::checkCount(std::int64_t count, std::int64_t bytesEach) const
{
    if (count < 0 ||
        (bytesEach > 0 &&
         static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(bytesEach) > input_->remaining()))
        throw UfosException("Corrupted count in file");
}

} // namespace ufos
