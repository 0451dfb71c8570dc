/*
 * Keeps a process-wide table from 16-bit class ids to factories; registering an id again replaces
 * its factory, and an unknown id yields null.
 */
#include "ufos/ClassRegistry.h"

#include "ufos/Pobject.h"

#include <unordered_map>

namespace ufos {

namespace {
// Built on its first call, so registrations made from other files' static initializers never meet
// an unconstructed map.
std::unordered_map<std::int16_t, ClassFactory>& table()
{
    static std::unordered_map<std::int16_t, ClassFactory> classes;
    return classes;
}
} // namespace

void registerClass(std::int16_t classId, ClassFactory factory)
{
    table()[classId] = factory;
}

std::unique_ptr<Pobject> createByClassId(std::int16_t classId, ObjInputStream&)
{
    auto it = table().find(classId);
    if (it == table().end())
        return nullptr;
    return it->second();
}

} // namespace ufos
