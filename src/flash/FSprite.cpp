#include "flash/FSprite.h"

#include "flash/FErrors.h"
#include "flash/FTagCodes.h"

namespace flash {

void FDTSprite::addObject(std::unique_ptr<FObj> object)
{
    if (object->isShowFrame())
        ++frameCount_;
    objects_.push_back(std::move(object));
}

void FDTSprite::writeTo(FSWFStream& out) const
{
    const std::uint16_t frames = checkedU16(static_cast<std::int64_t>(frameCount_), "sprite frame count");
    out.writeTagWith(tag::DefineSprite, [&](FSWFStream& body) {
        body.writeU16(characterId());
        body.writeU16(frames);
        for (const auto& object : objects_)
            object->writeTo(body);
        body.writeTag(tag::End, 0, nullptr);
    });
}

} // namespace flash
