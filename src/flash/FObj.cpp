#include "flash/FObj.h"

#include "flash/FObjCollection.h"

namespace flash {

FDT::FDT() : characterId_(FObjCollection::nextCharacterId()) {}

} // namespace flash
