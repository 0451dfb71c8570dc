// The records of a shape's outline: style changes and moves, straight and curved edges, the end.
// Coordinates are deltas in twips.
#pragma once

#include "flash/FStyles.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace flash {

// The bit widths of fill and line style indices in force while records are written.
struct FIndexWidths {
    unsigned fill = 0;
    unsigned line = 0;
};

class FShapeRec {
public:
    virtual ~FShapeRec() = default;
    // Writes the record with the index widths in force; a record that brings new style arrays sets
    // the widths for the records after it.
    virtual void writeTo(FSWFStream& out, FIndexWidths& widths) const = 0;
};

// The style indices a style change selects; a style left out keeps the one in force.
struct FStyleSelection {
    std::optional<std::uint32_t> fill0 = std::nullopt;
    std::optional<std::uint32_t> fill1 = std::nullopt;
    std::optional<std::uint32_t> line = std::nullopt;
};

// A style change: any of new style arrays, line style, fill style 1, fill style 0 and a move to
// (x, y). Moves beyond +-(2^30 - 1) twips raise OverflowError; so does, when written, an index that
// the shape's index width cannot hold (an index past the style arrays).
class FShapeRecChange : public FShapeRec {
public:
    // A move to (x, y), selecting the styles given.
    static std::unique_ptr<FShapeRecChange> moveTo(std::int32_t x, std::int32_t y,
                                                   FStyleSelection styles = {});
    // Styles selected without a move.
    static std::unique_ptr<FShapeRecChange> select(FStyleSelection styles);
    // New style arrays (a missing one is written empty) to which the selection and later indices refer.
    static std::unique_ptr<FShapeRecChange> newStyles(std::unique_ptr<FFillStyleArray> fillStyles,
                                                      std::unique_ptr<FLineStyleArray> lineStyles,
                                                      FStyleSelection styles = {});

    void writeTo(FSWFStream& out, FIndexWidths& widths) const override;

private:
    FShapeRecChange(bool newStyles, bool lineStyle, bool fillStyle1, bool fillStyle0, bool moveTo,
                    std::int32_t moveX, std::int32_t moveY, std::uint32_t fill0, std::uint32_t fill1,
                    std::uint32_t line, std::unique_ptr<FFillStyleArray> fillStyles,
                    std::unique_ptr<FLineStyleArray> lineStyles);
    static std::unique_ptr<FShapeRecChange> make(bool newStyles, bool moveTo, std::int32_t x, std::int32_t y,
                                                 const FStyleSelection& styles,
                                                 std::unique_ptr<FFillStyleArray> fillStyles,
                                                 std::unique_ptr<FLineStyleArray> lineStyles);

    bool newStyles_, lineStyle_, fillStyle1_, fillStyle0_, moveTo_;
    std::int32_t moveX_, moveY_;
    std::uint32_t fill0_, fill1_, line_;
    unsigned moveBits_;
    std::unique_ptr<FFillStyleArray> fillStyles_;
    std::unique_ptr<FLineStyleArray> lineStyles_;
};

// A straight edge by (dx, dy), written as a horizontal, vertical or general line. An edge longer than
// the format's 17-bit deltas allow (beyond +-65535 twips) is written as several shorter edges along
// the same line that end at exactly the same point.
class FShapeRecEdgeStraight : public FShapeRec {
public:
    FShapeRecEdgeStraight(std::int32_t dx, std::int32_t dy) : dx_(dx), dy_(dy) {}
    void writeTo(FSWFStream& out, FIndexWidths& widths) const override;

private:
    std::int32_t dx_, dy_;
};

// A quadratic curve: the control point relative to the start, the anchor relative to the control
// point. A curve whose deltas do not fit 17 bits is written as its halves (repeatedly), which trace
// the same curve and end at exactly the same point.
class FShapeRecEdgeCurved : public FShapeRec {
public:
    FShapeRecEdgeCurved(std::int32_t controlDx, std::int32_t controlDy, std::int32_t anchorDx,
                        std::int32_t anchorDy)
        : controlDx_(controlDx), controlDy_(controlDy), anchorDx_(anchorDx), anchorDy_(anchorDy)
    {
    }
    void writeTo(FSWFStream& out, FIndexWidths& widths) const override;

private:
    std::int32_t controlDx_, controlDy_, anchorDx_, anchorDy_;
};

// Ends the record list: six zero bits, then byte alignment.
class FShapeRecEnd : public FShapeRec {
public:
    void writeTo(FSWFStream& out, FIndexWidths& widths) const override;
};

} // namespace flash
