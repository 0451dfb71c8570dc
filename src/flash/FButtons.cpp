/*
 * Writes button definitions: each button record as a flags byte, ids, matrix and color transform,
 * then the action conditions, each a mask and an action list behind a size field.
 */
#include "flash/FButtons.h"

#include "flash/FErrors.h"
#include "flash/FTagCodes.h"

namespace flash {

FButtonRecord2::FButtonRecord2(bool hitTest, bool down, bool over, bool up, std::uint16_t characterId,
                               std::uint16_t depth, FMatrix matrix,
                               std::optional<FCXFormWAlpha> colorTransform)
    : hitTest_(hitTest), down_(down), over_(over), up_(up), characterId_(characterId), depth_(depth),
      matrix_(matrix), colorTransform_(colorTransform)
{
}

void FButtonRecord2::writeTo(FSWFStream& out) const
{
    // Four zero bits, then hitTest, down, over and up, most significant first: a record shown only
    // when up gives the byte 0x01.
    out.writeBits(0, 4);
    out.writeBits(hitTest_ ? 1 : 0, 1);
    out.writeBits(down_ ? 1 : 0, 1);
    out.writeBits(over_ ? 1 : 0, 1);
    out.writeBits(up_ ? 1 : 0, 1);
    out.writeU16(characterId_);
    out.writeU16(depth_);
    matrix_.writeTo(out);
    // A missing transform is written as FCXFormWAlpha::none(), so every record carries one.
    if (colorTransform_)
        colorTransform_->writeTo(out);
    else
        FCXFormWAlpha::none().writeTo(out);
}

void FActionCondition::addCondition(int type)
{
    // Type 1 sets bit 8 (0x100) and type 9 sets bit 0; other types are ignored.
    if (type >= 1 && type <= 9)
        conditions_ = static_cast<std::uint16_t>(conditions_ | (1u << (9 - type)));
}

void FDTDefineButton2::writeTo(FSWFStream& out) const
{
    // Records are built first so their size is known for the action offset written before them.
    FSWFStream records;
    for (const auto& record : records_)
        record->writeTo(records);
    records.writeU8(0); // end of records

    out.writeTagWith(tag::DefineButton2, [&](FSWFStream& body) {
        body.writeU16(characterId());
        body.writeU8(trackAsMenu_ ? 1 : 0);
        // The offset counts from its own 2-byte field to the first condition: 20 bytes of records
        // give 22, and no conditions give 0.
        const std::size_t actionOffset = conditions_.empty() ? 0 : records.byteSize() + 2;
        body.writeU16(checkedU16(static_cast<std::int64_t>(actionOffset), "button action offset"));
        body.appendStream(std::move(records));
        for (std::size_t i = 0; i < conditions_.size(); ++i) {
            const FActionCondition& condition = *conditions_[i];
            if (i + 1 < conditions_.size()) {
                FSWFStream part;
                part.writeU16(condition.conditions());
                condition.actions().writeTo(part);
                part.writeU8(0);
                // Each size covers its own 2-byte field, so it reaches the next condition's size
                // field; the last condition writes 0 instead.
                body.writeU16(
                    checkedU16(static_cast<std::int64_t>(part.byteSize() + 2), "button condition size"));
                body.appendStream(std::move(part));
            } else {
                body.writeU16(0); // the last condition
                body.writeU16(condition.conditions());
                condition.actions().writeTo(body);
                body.flushBits();
                body.writeU8(0);
            }
        }
    });
}

} // namespace flash
