// The class-id table: which class the reader creates for a 16-bit class id.
#pragma once

#include <cstdint>
#include <memory>

namespace ufos {

class ObjInputStream;
class Pobject;

using ClassFactory = std::unique_ptr<Pobject> (*)();

// Enters (or replaces) the factory of a class id.
void registerClass(std::int16_t classId, ClassFactory factory);

// A new object with default field values, or null for an id not in the table.
std::unique_ptr<Pobject> createByClassId(std::int16_t classId, ObjInputStream& stream);

// Registers T under its class id: registerClassOf<Scene>(1121).
template <class T>
void registerClassOf(std::int16_t classId)
{
    registerClass(classId, []() -> std::unique_ptr<Pobject> { return std::make_unique<T>(); });
}

} // namespace ufos
