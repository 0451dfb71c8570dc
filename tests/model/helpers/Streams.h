// Test helpers: write an object graph to bytes and read it back.
#pragma once

#include "ufos/ByteStreams.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"
#include "ufos/Pobject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace modeltest {

using Bytes = std::vector<std::uint8_t>;

// The stream header and the object, as ObjOutputStream writes them.
Bytes writeObject(const ufos::Pobject* object, std::int32_t signature = ufos::kDesignSignature,
                  std::uint16_t version = ufos::kDesignVersion);

// A read: the stream (kept for objects nothing took) and the root object, owned.
template <class T>
struct Read {
    std::unique_ptr<ufos::ObjInputStream> stream;
    std::unique_ptr<T> object;
};

std::unique_ptr<ufos::ObjInputStream> openBytes(const Bytes& bytes,
                                                std::int32_t signature = ufos::kDesignSignature);

// Reads the root object as T (throws UfosException like the loader sees it).
template <class T>
Read<T> readObject(const Bytes& bytes, std::int32_t signature = ufos::kDesignSignature)
{
    Read<T> result;
    result.stream = openBytes(bytes, signature);
    T* root = result.stream->template readObjectAs<T>();
    result.object = result.stream->take(root);
    return result;
}

} // namespace modeltest
