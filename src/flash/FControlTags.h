// Control tags: frames, placements, removals, background color and frame labels.
#pragma once

#include "flash/FObj.h"
#include "flash/FRecords.h"

#include <cstdint>
#include <optional>

namespace flash {

// Closes a frame: tag 1 with an empty body.
class FCTShowFrame : public FCT {
public:
    void writeTo(FSWFStream& out) const override;
    bool isShowFrame() const override { return true; }
};

// Tag 5: character id, depth.
class FCTRemoveObject : public FCT {
public:
    FCTRemoveObject(std::uint16_t characterId, std::uint16_t depth) : characterId_(characterId), depth_(depth)
    {
    }
    void writeTo(FSWFStream& out) const override;

private:
    std::uint16_t characterId_, depth_;
};

// Tag 28: depth.
class FCTRemoveObject2 : public FCT {
public:
    explicit FCTRemoveObject2(std::uint16_t depth) : depth_(depth) {}
    void writeTo(FSWFStream& out) const override;

private:
    std::uint16_t depth_;
};

// Tag 9: red, green, blue (never alpha, even for a color given with one).
class FCTSetBackgroundColor : public FCT {
public:
    explicit FCTSetBackgroundColor(FColor color);
    void writeTo(FSWFStream& out) const override;

private:
    FColor color_;
};

// Tag 43: the label and a zero byte.
class FCTFrameLabel : public FCT {
public:
    explicit FCTFrameLabel(FString label) : label_(std::move(label)) {}
    void writeTo(FSWFStream& out) const override;

private:
    FString label_;
};

// Tag 26: places a character at a depth, or moves (changes) what is there. The matrix, color
// transform and name are written when present; ratio and clip depth when set. A placement is a value:
// it can be made on the stack and added to a timeline, which writes it at once.
class FCTPlaceObject2 : public FCT {
public:
    // A new character at depth.
    static FCTPlaceObject2 place(std::uint16_t depth, std::uint16_t characterId,
                                 std::optional<FMatrix> matrix = std::nullopt,
                                 std::optional<FCXFormWAlpha> colorTransform = std::nullopt,
                                 std::optional<FString> name = std::nullopt);
    // Another character in place of the one at depth, keeping the depth.
    static FCTPlaceObject2 replace(std::uint16_t depth, std::uint16_t characterId,
                                   std::optional<FMatrix> matrix,
                                   std::optional<FCXFormWAlpha> colorTransform);
    // A change to the character already at depth.
    static FCTPlaceObject2 move(std::uint16_t depth, std::optional<FMatrix> matrix,
                                std::optional<FCXFormWAlpha> colorTransform);

    FCTPlaceObject2(FCTPlaceObject2&&) noexcept = default;
    FCTPlaceObject2& setRatio(std::uint16_t ratio);
    FCTPlaceObject2& setClipDepth(std::uint16_t clipDepth);

    std::uint16_t depth() const { return depth_; }
    bool hasCharacter() const { return hasCharacter_; }
    std::uint16_t characterId() const { return characterId_; }

    void writeTo(FSWFStream& out) const override;

    // The tag of move(depth, matrix, colorTransform), written straight into out without making the
    // placement. A null record is left unchanged.
    static void writeMove(FSWFStream& out, std::uint16_t depth, const FMatrix* matrix,
                          const FCXFormWAlpha* colorTransform);
    // The same from the format's integers, without making records: a new matrix, new multiply terms
    // of the color transform (red, green, blue, alpha), or both; the export's change of an actor in
    // every frame. OverflowError for a field that does not fit, before anything is written.
    static void writeMove(FSWFStream& out, std::uint16_t depth, const FMatrixFields* matrix,
                          const FCXFormWAlpha::Terms* multiply);

private:
    FCTPlaceObject2(bool hasCharacter, bool move, std::uint16_t depth, std::uint16_t characterId,
                    std::optional<FMatrix> matrix, std::optional<FCXFormWAlpha> colorTransform,
                    std::optional<FString> name);

    bool hasCharacter_, move_;
    std::uint16_t depth_, characterId_;
    std::optional<std::uint16_t> ratio_, clipDepth_;
    std::optional<FMatrix> matrix_;
    std::optional<FCXFormWAlpha> colorTransform_;
    std::optional<FString> name_;
};

} // namespace flash
