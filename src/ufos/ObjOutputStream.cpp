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
        trace::writeLine("Writing null object");
        output_->writeUChar(0);
        return;
    }
    const std::int32_t index = table_.find(object);
    const std::string name = trace::enabled() ? trace::className(*object) : std::string();
    if (index >= 0) {
        trace::writeLine("Write index: " + std::to_string(object->classId()) + " Class: " + name);
        output_->writeUChar(2);
        output_->writeLong(index);
        return;
    }
    table_.add(object);
    output_->writeUChar(1);
    output_->writeShort(object->classId());
    trace::writeLine(">Writing object " + std::to_string(object->classId()) + " Class: " + name);
    trace::enterWrite();
    object->write(*this);
    trace::leaveWrite();
    trace::writeLine("<Object written " + std::to_string(object->classId()) + " Class: " + name);
}

} // namespace ufos
