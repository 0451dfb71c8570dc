/*
 * writeObject serializes one object graph into a memory stream and returns its bytes. openBytes
 * first registers the model's stream classes, then wraps the bytes in an object input stream that
 * checks them against the given signature.
 */
#include "Streams.h"

#include "model/StreamClasses.h"

namespace modeltest {

Bytes writeObject(const ufos::Pobject* object, std::int32_t signature, std::uint16_t version)
{
    auto memory = std::make_unique<ufos::MemoryOutputStream>();
    // The raw pointer is kept because memory is moved into out; the bytes are read through it
    // after writeObject.
    ufos::MemoryOutputStream* raw = memory.get();
    ufos::ObjOutputStream out(std::move(memory), signature, version);
    out.writeObject(object);
    return raw->bytes();
}

std::unique_ptr<ufos::ObjInputStream> openBytes(const Bytes& bytes, std::int32_t signature)
{
    model::registerStreamClasses();
    return std::make_unique<ufos::ObjInputStream>(std::make_unique<ufos::MemoryInputStream>(bytes),
                                                  signature);
}

} // namespace modeltest
