/*
 * Writes the 10-byte header at construction, then writes each object in full the first time and
 * afterwards only as its index in the reference table.
 */
#include "ufos/ObjOutputStream.h"

#include "ufos/Trace.h"

namespace ufos {

ObjOutputStream::ObjOutputStream(std::unique_ptr<OutputStream> output, std::int32_t signature,
                                 std::uint16_t version)
    : output_(std::move(output)), signature_(signature), version_(version)
{
    if (good()) {
        output_->writeLong(signature);
        output_->writeUShort(version);
        output_->writeLong(0);
    }
}

void ObjOutputStream::writeObject(const Pobject* object)
{
    if (!object) {
        trace::writeLine([] { return "Writing null object"; });
        output_->writeUChar(0);
        return;
    }
    const std::int32_t index = table_.find(object);
    auto line = [object](const char* what) {
        return what + std::to_string(object->classId()) + " Class: " + trace::className(*object);
    };
    // Met before: tag 2 and the table index, so the third object written, met again, comes out as
    // tag 2 with index 2.
    if (index >= 0) {
        trace::writeLine([&] { return line("Write index: "); });
        output_->writeUChar(2);
        output_->writeLong(index);
        return;
    }
    // Added before its fields are written, so a field pointing back to this object or an ancestor
    // comes out as a reference instead of recursing forever.
    table_.add(object);
    output_->writeUChar(1);
    output_->writeShort(object->classId());
    trace::writeLine([&] { return line(">Writing object "); });
    {
        const trace::WriteNesting nesting;
        object->write(*this);
    }
    trace::writeLine([&] { return line("<Object written "); });
}

} // namespace ufos
