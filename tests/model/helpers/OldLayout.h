// Writes byte layouts by hand, for the stored forms of older format versions.
#pragma once

#include "Streams.h"

#include <string>

namespace modeltest {

class OldLayout {
public:
    // Starts with the 10-byte stream header.
    explicit OldLayout(std::uint16_t version, std::int32_t signature = ufos::kDesignSignature);

    OldLayout& u8(int v);
    OldLayout& i16(int v);
    OldLayout& i32(std::int64_t v);
    OldLayout& str(const std::string& s);
    // Tag 1 and the class id: a new object whose fields follow.
    OldLayout& object(int classId);
    // Tag 2: a back reference to the object with that index.
    OldLayout& ref(std::int32_t index);
    OldLayout& null();
    // The SEventHandler part of an actor (or production) without events: the name when the
    // version stores one, then no events when the version stores events.
    OldLayout& handler(const std::string& name = "untitled");

    // The Actor fields: intensity, x, y, width, height (32-bit before version 50), jitter, shadow
    // (from 35), rotation (from 80); before 50 also two empty script lists.
    OldLayout& actorFields(int intensity, int x, int y, int w, int h, int jitter = 0, int shadow = 0,
                           int rotation = 0, bool legacyLists = true);

    std::uint16_t version() const { return version_; }
    bool player() const { return signature_ == ufos::kPlayerSignature; }
    const Bytes& bytes() const { return bytes_; }
    std::int32_t signature() const { return signature_; }

private:
    std::uint16_t version_;
    std::int32_t signature_;
    Bytes bytes_;
};

} // namespace modeltest
