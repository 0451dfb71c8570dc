/*
 * Records objects in first-met order with an address-to-index map for fast lookup, and builds new
 * objects for the reader through the class registry.
 */
#include "ufos/RefMgr.h"

#include "ufos/ClassRegistry.h"
#include "ufos/ObjInputStream.h"
#include "ufos/Pobject.h"
#include "ufos/UfosException.h"

#include <cstdio>
#include <new>

namespace ufos {

RefMgr::RefMgr() : capacity_(kGrowth)
{
    entries_.reserve(static_cast<size_t>(kGrowth));
}

std::int32_t RefMgr::add(const Pobject* object)
{
    // Grows in steps of kGrowth: at 3000 entries it reserves room for 6000, turning an allocation
    // failure into a UfosException; capacity_ counts these steps, not the vector's own capacity.
    if (count() == capacity_) {
        try {
            entries_.reserve(static_cast<size_t>(capacity_) + kGrowth);
        } catch (const std::bad_alloc&) {
            throw UfosException("Memory allocation failed for table");
        }
        capacity_ += kGrowth;
    }
    std::int32_t index = count();
    entries_.push_back(object);
    index_.emplace(object, index); // the first entry of an object is the one find answers
    return index;
}

std::int32_t RefMgr::find(const Pobject* object) const
{
    auto it = index_.find(object);
    return it == index_.end() ? -1 : it->second;
}

Pobject* RefMgr::get(std::int32_t index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return const_cast<Pobject*>(entries_[static_cast<size_t>(index)]);
}

Pobject* RefMgr::create(std::int16_t classId, ObjInputStream& stream)
{
    std::unique_ptr<Pobject> object = createByClassId(classId, stream);
    // The notice is recorded before throwing so whoever started the read can still report which
    // class id was unknown.
    if (!object) {
        char text[100];
        std::snprintf(text, sizeof text, "Unknown class type: %d", static_cast<int>(classId));
        stream.notice({text, "UFOS data error", platform::MbIcon::None});
        throw UfosException(text);
    }
    return stream.keepUnowned(std::move(object));
}

} // namespace ufos
