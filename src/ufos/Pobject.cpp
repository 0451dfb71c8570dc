/*
 * Gives the base read and write empty bodies, so classes without fields need not override them.
 */
#include "ufos/Pobject.h"

namespace ufos {

void Pobject::write(ObjOutputStream&) const {}
void Pobject::read(ObjInputStream&) {}

} // namespace ufos
