/*
 * Writes the control tags into an FSWFStream, each as one tag whose body is built inside a writer
 * callback. The simple tags use writeTagWith with an FSWFStream body. PlaceObject2 shares one
 * generic body lambda between the general writer and the short-header writer, and picks between
 * them on whether a name is present. The static writeMove overloads write move-only PlaceObject2
 * tags straight into the stream without building a placement.
 */
#include "flash/FControlTags.h"

#include "flash/FTagCodes.h"

#include <type_traits>

namespace flash {

void FCTShowFrame::writeTo(FSWFStream& out) const
{
    out.writeEmptyTag(tag::ShowFrame);
}

void FCTRemoveObject::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::RemoveObject, [&](FSWFStream& body) {
        // Character id comes before depth, the order of tag 5.
        body.writeU16(characterId_);
        body.writeU16(depth_);
    });
}

void FCTRemoveObject2::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::RemoveObject2, [&](FSWFStream& body) { body.writeU16(depth_); });
}

FCTSetBackgroundColor::FCTSetBackgroundColor(FColor color) : color_(color)
{
    // Clearing the alpha flag makes writeTo emit red, green and blue only, whatever the caller's
    // color carried.
    color_.setWithAlpha(false);
}

void FCTSetBackgroundColor::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::SetBackgroundColor, [&](FSWFStream& body) { color_.writeTo(body); });
}

void FCTFrameLabel::writeTo(FSWFStream& out) const
{
    out.writeTagWith(tag::FrameLabel, [&](FSWFStream& body) { label_.writeTo(body); });
}

FCTPlaceObject2::FCTPlaceObject2(bool hasCharacter, bool move, std::uint16_t depth, std::uint16_t characterId,
                                 std::optional<FMatrix> matrix, std::optional<FCXFormWAlpha> colorTransform,
                                 std::optional<FString> name)
    : hasCharacter_(hasCharacter), move_(move), depth_(depth), characterId_(characterId), matrix_(matrix),
      colorTransform_(colorTransform), name_(std::move(name))
{
}

FCTPlaceObject2 FCTPlaceObject2::place(std::uint16_t depth, std::uint16_t characterId,
                                       std::optional<FMatrix> matrix,
                                       std::optional<FCXFormWAlpha> colorTransform,
                                       std::optional<FString> name)
{
    // Character set and move clear: of those two bits, the flags byte gets only the character bit.
    return FCTPlaceObject2(true, false, depth, characterId, matrix, colorTransform, std::move(name));
}

FCTPlaceObject2 FCTPlaceObject2::replace(std::uint16_t depth, std::uint16_t characterId,
                                         std::optional<FMatrix> matrix,
                                         std::optional<FCXFormWAlpha> colorTransform)
{
    // Both bits set: the character at depth is replaced, and a replacement never carries a name.
    return FCTPlaceObject2(true, true, depth, characterId, matrix, colorTransform, std::nullopt);
}

FCTPlaceObject2 FCTPlaceObject2::move(std::uint16_t depth, std::optional<FMatrix> matrix,
                                      std::optional<FCXFormWAlpha> colorTransform)
{
    // Character id 0 is never written, because hasCharacter is false and writeTo skips the id.
    return FCTPlaceObject2(false, true, depth, 0, matrix, colorTransform, std::nullopt);
}

FCTPlaceObject2& FCTPlaceObject2::setRatio(std::uint16_t ratio)
{
    // Returns *this so that the setter chains after a factory, as in place(1, 5).setRatio(0).
    ratio_ = ratio;
    return *this;
}

FCTPlaceObject2& FCTPlaceObject2::setClipDepth(std::uint16_t clipDepth)
{
    clipDepth_ = clipDepth;
    return *this;
}

namespace {

// The flags byte, most significant bit first: reserved, clip depth, name, ratio, color transform,
// matrix, character, move.
struct PlaceFlags {
    bool clipDepth = false, name = false, ratio = false, colorTransform = false, matrix = false,
         character = false, move = false;

    std::uint8_t byte() const
    {
        // For example, a move with a matrix and a color transform gives 1<<3 | 1<<2 | 1 = 0x0D;
        // bit 7 always stays zero.
        return static_cast<std::uint8_t>(clipDepth << 6 | name << 5 | ratio << 4 | colorTransform << 3 |
                                         matrix << 2 | character << 1 | static_cast<int>(move));
    }
};

// The largest body without a name: flags, depth, character, matrix, color transform, ratio, clip
// depth. It always takes the short header.
constexpr std::size_t kLargestUnnamedBody =
    1 + 2 + 2 + FMatrix::kLargestSize + FCXFormWAlpha::kLargestSize + 2 + 2;
// Ensures writeShortTag never gets an unnamed body longer than its header can state; any growth in
// a record's largest size must keep this true.
static_assert(kLargestUnnamedBody <= FSWFStream::kLargestShortBody);

} // namespace

void FCTPlaceObject2::writeTo(FSWFStream& out) const
{
    const PlaceFlags flags{.clipDepth = clipDepth_.has_value(),
                           .name = name_.has_value(),
                           .ratio = ratio_.has_value(),
                           .colorTransform = colorTransform_.has_value(),
                           .matrix = matrix_.has_value(),
                           .character = hasCharacter_,
                           .move = move_};
    // Generic so that the same steps serve the FSWFStream body of writeTagWith and the body writer
    // of writeShortTag. Fields follow in a fixed order, each present only when its flag is set,
    // with clip depth after the name.
    const auto writeBody = [&](auto& body) {
        body.writeU8(flags.byte());
        body.writeU16(depth_);
        if (hasCharacter_)
            body.writeU16(characterId_);
        if (matrix_)
            matrix_->writeTo(body);
        if (colorTransform_)
            colorTransform_->writeTo(body);
        if (ratio_)
            body.writeU16(*ratio_);
        // The name is compiled in only for an FSWFStream body. The short writer is used only when
        // name_ is empty, so nothing is dropped.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(body)>, FSWFStream>) {
            if (name_)
                name_->writeTo(body); // a name can make the body long: only in the stream's own writer
        }
        if (clipDepth_)
            body.writeU16(*clipDepth_);
    };
    // Only a name can push the body past the short limit, so named placements take the general
    // writer and all others the short header.
    if (name_)
        out.writeTagWith(tag::PlaceObject2, writeBody);
    else
        out.writeShortTag(tag::PlaceObject2, writeBody);
}

void FCTPlaceObject2::writeMove(FSWFStream& out, std::uint16_t depth, const FMatrix* matrix,
                                const FCXFormWAlpha* colorTransform)
{
    const PlaceFlags flags{
        .colorTransform = colorTransform != nullptr, .matrix = matrix != nullptr, .move = true};
    // Only the flags, the depth and the present records are written, with no character, ratio,
    // name or clip depth, so the body stays within the short limit.
    out.writeShortTag(tag::PlaceObject2, [&](FBitWriter& body) {
        body.writeU8(flags.byte());
        body.writeU16(depth);
        if (matrix)
            matrix->writeTo(body);
        if (colorTransform)
            colorTransform->writeTo(body);
    });
}

void FCTPlaceObject2::writeMove(FSWFStream& out, std::uint16_t depth, const FMatrixFields* matrix,
                                const FCXFormWAlpha::Terms* multiply)
{
    // The flags follow the two pointers as in the record overload, so a null argument leaves that
    // part of the character at depth unchanged.
    const PlaceFlags flags{.colorTransform = multiply != nullptr, .matrix = matrix != nullptr, .move = true};
    out.writeShortTag(tag::PlaceObject2, [&](FBitWriter& body) {
        body.writeU8(flags.byte());
        body.writeU16(depth);
        if (matrix)
            writeMatrixFields(body, *matrix);
        if (multiply)
            writeMultiplyFields(body, *multiply);
    });
}

} // namespace flash
