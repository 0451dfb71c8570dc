// Pobject: the base of every class that can stand in an object stream.
#pragma once

#include <cstdint>

namespace ufos {

class ObjInputStream;
class ObjOutputStream;

class Pobject {
public:
    virtual ~Pobject() = default;
    // The 16-bit id written ahead of the object's fields.
    virtual std::int16_t classId() const = 0;
    // Writes the object's fields, base class first. Nothing by default.
    virtual void write(ObjOutputStream& out) const;
    // Reads what write wrote, gated by the stream's version. Nothing by default.
    virtual void read(ObjInputStream& in);
};

// File signatures: the first header word says what kind of file the stream is.
constexpr std::int32_t kDesignSignature = static_cast<std::int32_t>(0xCAFEDE51);
constexpr std::int32_t kPlayerSignature = static_cast<std::int32_t>(0xCAFEBEEF);
constexpr std::uint16_t kDesignVersion = 81;
constexpr std::uint16_t kPlayerVersion = 80;

} // namespace ufos
