/*
 * Reads an old intensity script's two operands, keeping only the target and fixing the attribute
 * to intensity.
 */
#include "model/Legacy.h"

#include "model/Attributes.h"
#include "ufos/ObjInputStream.h"

namespace model {

void Phaser::readOperands(ufos::ObjInputStream& in)
{
    in.readI32(); // no longer used
    to_ = static_cast<std::int16_t>(in.readI32());
    attribute_ = aIntensity;
}

} // namespace model
