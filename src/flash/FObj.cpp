#include "flash/FObj.h"

#include "flash/FByteParts.h"
#include "flash/FObjCollection.h"

namespace flash {

std::size_t FObj::tagSize() const
{
    FSWFStream out;
    writeTo(out);
    return out.byteSize();
}

void FObj::appendParts(FByteParts& parts) const
{
    FSWFStream& out = parts.scratch();
    writeTo(out);
    parts.add(out);
}

FDT::FDT() : characterId_(FObjCollection::nextCharacterId()) {}

} // namespace flash
