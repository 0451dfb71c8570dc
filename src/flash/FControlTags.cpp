#include "flash/FControlTags.h"

#include "flash/FTagCodes.h"

namespace flash {

void FCTShowFrame::writeTo(FSWFStream& out) const
{
    out.writeEmptyTag(tag::ShowFrame);
}

void FCTRemoveObject::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::RemoveObject, [&](FSWFStream& body) {
        body.writeU16(characterId_);
        body.writeU16(depth_);
    });
}

void FCTRemoveObject2::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::RemoveObject2, [&](FSWFStream& body) { body.writeU16(depth_); });
}

FCTSetBackgroundColor::FCTSetBackgroundColor(FColor colour) : colour_(colour)
{
    colour_.setWithAlpha(false);
}

void FCTSetBackgroundColor::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::SetBackgroundColor, [&](FSWFStream& body) { colour_.writeTo(body); });
}

void FCTFrameLabel::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::FrameLabel, [&](FSWFStream& body) { label_.writeTo(body); });
}

FCTPlaceObject2::FCTPlaceObject2(bool hasCharacter, bool move, std::uint16_t depth, std::uint16_t characterId,
                                 std::optional<FMatrix> matrix, std::optional<FCXFormWAlpha> colourTransform,
                                 std::optional<FString> name)
    : hasCharacter_(hasCharacter), move_(move), depth_(depth), characterId_(characterId), matrix_(matrix),
      colourTransform_(colourTransform), name_(std::move(name))
{
}

FCTPlaceObject2 FCTPlaceObject2::place(std::uint16_t depth, std::uint16_t characterId,
                                       std::optional<FMatrix> matrix,
                                       std::optional<FCXFormWAlpha> colourTransform,
                                       std::optional<FString> name)
{
    return FCTPlaceObject2(true, false, depth, characterId, matrix, colourTransform, std::move(name));
}

FCTPlaceObject2 FCTPlaceObject2::move(std::uint16_t depth, std::optional<FMatrix> matrix,
                                      std::optional<FCXFormWAlpha> colourTransform)
{
    return FCTPlaceObject2(false, true, depth, 0, matrix, colourTransform, std::nullopt);
}

FCTPlaceObject2& FCTPlaceObject2::setRatio(std::uint16_t ratio)
{
    ratio_ = ratio;
    return *this;
}

FCTPlaceObject2& FCTPlaceObject2::setClipDepth(std::uint16_t clipDepth)
{
    clipDepth_ = clipDepth;
    return *this;
}

void FCTPlaceObject2::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::PlaceObject2, [&](FSWFStream& body) {
        body.writeBits(0, 1); // reserved
        body.writeBits(clipDepth_ ? 1 : 0, 1);
        body.writeBits(name_ ? 1 : 0, 1);
        body.writeBits(ratio_ ? 1 : 0, 1);
        body.writeBits(colourTransform_ ? 1 : 0, 1);
        body.writeBits(matrix_ ? 1 : 0, 1);
        body.writeBits(hasCharacter_ ? 1 : 0, 1);
        body.writeBits(move_ ? 1 : 0, 1);
        body.writeU16(depth_);
        if (hasCharacter_)
            body.writeU16(characterId_);
        if (matrix_)
            matrix_->writeTo(body);
        if (colourTransform_)
            colourTransform_->writeTo(body);
        if (ratio_)
            body.writeU16(*ratio_);
        if (name_)
            name_->writeTo(body);
        if (clipDepth_)
            body.writeU16(*clipDepth_);
    });
}

} // namespace flash
