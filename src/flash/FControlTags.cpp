#include "flash/FControlTags.h"

#include "flash/FTagCodes.h"

namespace flash {

void FCTShowFrame::writeTo(FSWFStream& out) const
{
    out.writeTag(tag::ShowFrame, 0, nullptr);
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

FCTPlaceObject2::FCTPlaceObject2(bool hasClipDepth, bool hasRatio, bool hasCharacter, bool move,
                                 std::uint16_t depth, std::uint16_t characterId,
                                 std::optional<FMatrix> matrix, std::unique_ptr<FACXForm> colourTransform,
                                 std::uint16_t ratio, std::optional<FString> name, std::uint16_t clipDepth)
    : hasClipDepth_(hasClipDepth), hasRatio_(hasRatio), hasCharacter_(hasCharacter), move_(move),
      depth_(depth), characterId_(characterId), ratio_(ratio), clipDepth_(clipDepth),
      matrix_(std::move(matrix)), colourTransform_(std::move(colourTransform)), name_(std::move(name))
{
}

std::unique_ptr<FCTPlaceObject2> FCTPlaceObject2::place(std::uint16_t depth, std::uint16_t characterId,
                                                        std::optional<FMatrix> matrix,
                                                        std::unique_ptr<FACXForm> colourTransform,
                                                        std::optional<FString> name)
{
    return std::make_unique<FCTPlaceObject2>(false, false, true, false, depth, characterId, std::move(matrix),
                                             std::move(colourTransform), 0, std::move(name), 0);
}

std::unique_ptr<FCTPlaceObject2> FCTPlaceObject2::move(std::uint16_t depth, std::optional<FMatrix> matrix,
                                                       std::unique_ptr<FACXForm> colourTransform)
{
    return std::make_unique<FCTPlaceObject2>(false, false, false, true, depth, 0, std::move(matrix),
                                             std::move(colourTransform), 0, std::nullopt, 0);
}

void FCTPlaceObject2::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::PlaceObject2, [&](FSWFStream& body) {
        body.writeBits(0, 1); // reserved
        body.writeBits(hasClipDepth_ ? 1 : 0, 1);
        body.writeBits(name_ ? 1 : 0, 1);
        body.writeBits(hasRatio_ ? 1 : 0, 1);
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
        if (hasRatio_)
            body.writeU16(ratio_);
        if (name_)
            name_->writeTo(body);
        if (hasClipDepth_)
            body.writeU16(clipDepth_);
    });
}

} // namespace flash
