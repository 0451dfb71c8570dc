// Writes an object graph: the 10-byte header, typed values, strings and tagged objects with back
// references.
#pragma once

#include "ufos/ByteStreams.h"
#include "ufos/Pobject.h"
#include "ufos/RefMgr.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace ufos {

class ObjOutputStream {
public:
    // Writes the header (signature, version, a reserved 0) when the output is good.
    ObjOutputStream(std::unique_ptr<OutputStream> output, std::int32_t signature, std::uint16_t version);
    virtual ~ObjOutputStream() = default;
    ObjOutputStream(const ObjOutputStream&) = delete;
    ObjOutputStream& operator=(const ObjOutputStream&) = delete;

    std::int32_t signature() const { return signature_; }
    std::uint16_t version() const { return version_; }
    bool isPlayer() const { return signature_ == kPlayerSignature; }
    bool good() const { return output_ && output_->good(); }
    std::int32_t checksum() const { return output_ ? output_->checksum() : 0; }
    OutputStream& output() { return *output_; }

    void writeRaw(const void* buffer, size_t count) { output_->write(buffer, count); }
    // Null (tag 0), a first meeting (tag 1, class id and fields) or a back reference (tag 2).
    void writeObject(const Pobject* object);
    void writeString(std::string_view text) { output_->writeString(text); }
    void writeBool(bool v) { output_->writeUChar(v ? 1 : 0); }
    void writeI8(std::int8_t v) { output_->writeChar(v); }
    void writeU8(std::uint8_t v) { output_->writeUChar(v); }
    void writeI16(std::int16_t v) { output_->writeShort(v); }
    void writeU16(std::uint16_t v) { output_->writeUShort(v); }
    void writeI32(std::int32_t v) { output_->writeLong(v); }
    void writeU32(std::uint32_t v) { output_->writeULong(v); }

private:
    std::unique_ptr<OutputStream> output_;
    std::int32_t signature_;
    std::uint16_t version_;
    RefMgr table_;
};

} // namespace ufos
