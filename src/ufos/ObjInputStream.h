// Reads an object graph: the 10-byte header, typed values, strings and tagged objects with back
// references.
//
// Ownership: every object the stream creates is kept by the stream, unowned, until a reader takes
// it with `take`. Whatever is still unowned when the stream is destroyed is destroyed with it, so a
// read that fails half-way leaks nothing. A back reference is never owned by the place that meets
// it: `take` answers null for it.
#pragma once

#include "platform/Notice.h"
#include "ufos/ByteStreams.h"
#include "ufos/Pobject.h"
#include "ufos/RefMgr.h"
#include "ufos/UfosException.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ufos {

class ObjInputStream {
public:
    // How deeply objects may nest inside one another's fields.
    static constexpr int kMaxDepth = 1000;

    // Reads the header when the input is good. A header that cannot be read leaves the stream invalid.
    ObjInputStream(std::unique_ptr<InputStream> input, std::int32_t expectedSignature);
    virtual ~ObjInputStream();
    ObjInputStream(const ObjInputStream&) = delete;
    ObjInputStream& operator=(const ObjInputStream&) = delete;

    std::uint16_t version() const { return version_; }
    std::int32_t signature() const { return signature_; }
    std::int32_t reserved() const { return reserved_; }
    bool isPlayer() const { return signature_ == kPlayerSignature; }
    std::int32_t checksum() const { return input_ ? input_->checksum() : 0; }
    // The signature matched, the input exists and is good.
    bool isValid() const;

    InputStream& input() { return *input_; }
    RefMgr& table() { return table_; }

    void readRaw(void* buffer, size_t count);
    bool readBool() { return input_->readUChar() != 0; }
    std::int8_t readI8() { return input_->readChar(); }
    std::uint8_t readU8() { return input_->readUChar(); }
    std::int16_t readI16() { return input_->readShort(); }
    std::uint16_t readU16() { return input_->readUShort(); }
    std::int32_t readI32() { return input_->readLong(); }
    std::uint32_t readU32() { return input_->readULong(); }
    std::string readString() { return input_->readString(); }

    // Null (tag 0), a new object (tag 1, unowned until taken) or an object read before (tag 2).
    Pobject* readObject();

    // readObject, checked against the class the field holds: another class throws.
    template <class T>
    T* readObjectAs()
    {
        Pobject* object = readObject();
        if (!object)
            return nullptr;
        T* typed = dynamic_cast<T*>(object);
        if (!typed)
            throw UfosException("Unexpected object in file");
        return typed;
    }

    // Takes ownership of an unowned object read by this stream; null when it is not unowned
    // (a back reference, already taken, or an object whose own fields are still being read: one of
    // the enclosing objects met again, which no field inside it may own).
    template <class T>
    std::unique_ptr<T> take(T* object)
    {
        std::unique_ptr<Pobject> owned = release(object);
        return std::unique_ptr<T>(owned ? static_cast<T*>(owned.release()) : nullptr);
    }

    // Objects read but taken by nothing, in no particular order; they leave the stream.
    std::vector<std::unique_ptr<Pobject>> takeUnowned();

    // Checks a count read from the file before anything is allocated for it: a negative count,
    // or one whose items (at least bytesEach each) cannot fit in what is left, throws.
    void checkCount(std::int64_t count, std::int64_t bytesEach = 1) const;

    // Used by the reference table when it creates an object.
    Pobject* keepUnowned(std::unique_ptr<Pobject> object);

    // What reading announced (an unknown class), in order, for whoever asked for the read to tell.
    void notice(platform::Notice notice) { notices_.push_back(std::move(notice)); }
    const std::vector<platform::Notice>& notices() const { return notices_; }

private:
    std::unique_ptr<Pobject> release(const Pobject* object);

    std::unique_ptr<InputStream> input_;
    std::uint16_t version_ = 0;
    std::int32_t reserved_ = 0;
    bool signatureMatched_ = false;
    bool headerRead_ = false;
    std::int32_t signature_ = 0;
    RefMgr table_;
    std::unordered_map<const Pobject*, std::unique_ptr<Pobject>> unowned_;
    std::vector<const Pobject*> beingRead_; // the objects whose read is under way, outermost first
    std::vector<platform::Notice> notices_;
};

} // namespace ufos
