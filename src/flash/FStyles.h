// Fill and line styles of shapes, their arrays, and gradients. Shape styles always carry alpha.
#pragma once

#include "flash/FRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace flash {

class FAFillStyle {
public:
    virtual ~FAFillStyle() = default;
    virtual void writeTo(FSWFStream& out) const = 0;
};

class FFillStyle : public FAFillStyle {};

// Type 0x00, then the color as RGBA.
class FFillStyleSolid : public FFillStyle {
public:
    explicit FFillStyleSolid(FColor color) : color_(color) {}
    void writeTo(FSWFStream& out) const override;

private:
    FColor color_;
};

// One color stop of a gradient.
class FAGradRecord {
public:
    virtual ~FAGradRecord() = default;
    virtual void writeTo(FSWFStream& out) const = 0;
};

// Ratio (0 at the start of the gradient, 255 at its end), then the color as RGBA.
class FGradRecord : public FAGradRecord {
public:
    FGradRecord(std::uint8_t ratio, FColor color) : ratio_(ratio), color_(color) {}
    void writeTo(FSWFStream& out) const override;

private:
    std::uint8_t ratio_;
    FColor color_;
};

// The color stops in order. The format allows 1 to 8 stops in a shape; any other count raises
// OverflowError when written.
class FGradient {
public:
    void addRecord(std::unique_ptr<FAGradRecord> record) { records_.push_back(std::move(record)); }
    std::size_t size() const { return records_.size(); }
    void writeTo(FSWFStream& out) const;

private:
    std::vector<std::unique_ptr<FAGradRecord>> records_;
};

// Type 0x10 (linear) or 0x12 (radial), the gradient matrix, the gradient.
class FFillStyleGradient : public FFillStyle {
public:
    FFillStyleGradient(bool linear, FMatrix matrix, FGradient gradient)
        : linear_(linear), matrix_(matrix), gradient_(std::move(gradient))
    {
    }
    void writeTo(FSWFStream& out) const override;

private:
    bool linear_;
    FMatrix matrix_;
    FGradient gradient_;
};

// Type 0x40 (tiled) or 0x41 (clipped), the bitmap's character id, the bitmap matrix.
class FFillStyleBitmap : public FFillStyle {
public:
    FFillStyleBitmap(bool tiled, std::uint16_t bitmapId, FMatrix matrix)
        : tiled_(tiled), bitmapId_(bitmapId), matrix_(matrix)
    {
    }
    std::uint16_t bitmapId() const { return bitmapId_; }
    void writeTo(FSWFStream& out) const override;

private:
    bool tiled_;
    std::uint16_t bitmapId_;
    FMatrix matrix_;
};

class FALineStyle {
public:
    virtual ~FALineStyle() = default;
    virtual void writeTo(FSWFStream& out) const = 0;
};

// Width in twips (OverflowError beyond 65535), then the color as RGBA.
class FLineStyle : public FALineStyle {
public:
    FLineStyle(int width, FColor color);
    void writeTo(FSWFStream& out) const override;

private:
    std::uint16_t width_;
    FColor color_;
};

// The count (one byte, or 0xFF and a 16-bit count from 255 on), then the styles. add returns the
// style's 1-based index as shape records use it.
class FFillStyleArray {
public:
    std::uint32_t add(std::unique_ptr<FAFillStyle> style);
    std::size_t size() const { return styles_.size(); }
    void writeTo(FSWFStream& out) const;

private:
    std::vector<std::unique_ptr<FAFillStyle>> styles_;
};

class FLineStyleArray {
public:
    std::uint32_t add(std::unique_ptr<FALineStyle> style);
    std::size_t size() const { return styles_.size(); }
    void writeTo(FSWFStream& out) const;

private:
    std::vector<std::unique_ptr<FALineStyle>> styles_;
};

} // namespace flash
