/*
 * Gives tags their default size and parts by writing the tag into a stream. Each definition draws
 * its character id once, when it is constructed.
 */
#include "flash/FObj.h"

#include "flash/FByteParts.h"
#include "flash/FObjCollection.h"

#include <stdexcept>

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

void FObj::startOutput(FByteSink&)
{
    throw std::logic_error("only a tag that keeps growing writes itself to a sink");
}

FDT::FDT() : characterId_(FObjCollection::nextCharacterId()) {}

} // namespace flash
