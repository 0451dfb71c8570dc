// The reference table of an object stream: objects in the order they were first met, so that an
// object met again is written (and read) as its index.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ufos {

class ObjInputStream;
class Pobject;

class RefMgr {
public:
    static constexpr std::int32_t kGrowth = 3000;

    RefMgr();
    virtual ~RefMgr() = default;

    // Enters an object; answers its index. A table that cannot grow throws.
    std::int32_t add(const Pobject* object);
    // The index of an object, or -1.
    std::int32_t find(const Pobject* object) const;
    // The object at an index, or null when the index is outside the table.
    Pobject* get(std::int32_t index) const;
    // A new object of the class id; an unknown id is told as a notice of the stream ("Unknown class
    // type: %d", caption "UFOS data error") and throws.
    Pobject* create(std::int16_t classId, ObjInputStream& stream);

    std::int32_t count() const { return static_cast<std::int32_t>(entries_.size()); }
    std::int32_t capacity() const { return capacity_; }

private:
    std::vector<const Pobject*> entries_;
    std::unordered_map<const Pobject*, std::int32_t> index_; // find without a linear search
    std::int32_t capacity_ = 0;
};

} // namespace ufos
