// Bitmaps: JPEG files passed through, and pixel data compressed with zlib (lossless bitmaps).
#pragma once

#include "flash/FObj.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace flash {

// Tag 21: a whole JPEG file, taken over by the tag (never copied) and written after the marker pair
// FF D9 FF D8 and before a closing FF D9.
class FDTDefineBitsJPEG2 : public FDT {
public:
    explicit FDTDefineBitsJPEG2(std::vector<std::uint8_t> jpeg) : jpeg_(std::move(jpeg)) {}
    std::size_t size() const { return jpeg_.size(); }
    void writeTo(FSWFStream& out) const override;
    bool holdsLargeData() const override { return true; }

private:
    std::vector<std::uint8_t> jpeg_;
};

// A lossless bitmap: format, size, and the color table and pixels compressed with zlib at level 9
// when it is made (the caller's buffers may go right after). Always written with the long tag header.
// The makers check their input sizes (std::invalid_argument) and the 16-bit width and height
// (OverflowError).
class FDTDefineBitsLosslessBase : public FDT {
public:
    enum Format : std::uint8_t { ColorMapped8 = 3, Rgb15 = 4, Rgb32 = 5 };

    Format format() const { return format_; }
    std::uint16_t width() const { return width_; }
    std::uint16_t height() const { return height_; }
    std::size_t colorCount() const { return colorCount_; }
    // The zlib block as it goes into the file.
    const std::vector<std::uint8_t>& compressed() const { return compressed_; }

    void writeTo(FSWFStream& out) const override;
    bool holdsLargeData() const override { return true; }

protected:
    FDTDefineBitsLosslessBase(bool withAlpha, Format format, int width, int height, std::size_t colorCount,
                              const std::vector<std::uint8_t>& raw);

    // Format 3 data: colorCount entries of bytesPerColor bytes, then height rows of width rounded
    // up to a multiple of 4 bytes, one color index per byte.
    static std::vector<std::uint8_t> colorMappedData(int width, int height, int colorCount,
                                                     std::size_t bytesPerColor,
                                                     std::span<const std::uint8_t> colorTable,
                                                     std::span<const std::uint8_t> indexRows);
    // Format 5 data: four bytes per pixel, rows unpadded.
    static std::vector<std::uint8_t> argbData(int width, int height, std::span<const std::uint32_t> pixels,
                                              bool premultiply);

private:
    bool withAlpha_;
    Format format_;
    std::uint16_t width_, height_;
    std::size_t colorCount_;
    std::vector<std::uint8_t> compressed_;
};

// Tag 20: opaque pixels.
class FDTDefineBitsLossless : public FDTDefineBitsLosslessBase {
public:
    // Format 3: colorCount (1 to 256) RGB triples, then the index rows as above.
    static std::unique_ptr<FDTDefineBitsLossless> colorMapped(int width, int height, int colorCount,
                                                              std::span<const std::uint8_t> colorTable,
                                                              std::span<const std::uint8_t> indexRows);
    // Format 4: width x height pixels 0RRRRRGGGGGBBBBB, row by row; written big-endian, rows padded
    // to 4 bytes.
    static std::unique_ptr<FDTDefineBitsLossless> rgb15(int width, int height,
                                                        std::span<const std::uint16_t> pixels);
    // Format 5: width x height pixels 0xAARRGGBB, row by row; the alpha byte is ignored and written
    // as the format's reserved 0.
    static std::unique_ptr<FDTDefineBitsLossless> trueColor(int width, int height,
                                                            std::span<const std::uint32_t> pixels);

private:
    using FDTDefineBitsLosslessBase::FDTDefineBitsLosslessBase;
};

// Tag 36: pixels with alpha.
class FDTDefineBitsLossless2 : public FDTDefineBitsLosslessBase {
public:
    // Format 3: colorCount (1 to 256) RGBA quadruples as the player takes them (color already
    // multiplied by alpha, as a transparent entry 0, 0, 0, 0 is), then the index rows as above.
    static std::unique_ptr<FDTDefineBitsLossless2> colorMapped(int width, int height, int colorCount,
                                                               std::span<const std::uint8_t> colorTable,
                                                               std::span<const std::uint8_t> indexRows);
    // Format 5: width x height pixels 0xAARRGGBB with straight alpha, row by row; written as ARGB
    // with the color multiplied by alpha, as the player expects.
    static std::unique_ptr<FDTDefineBitsLossless2> trueColor(int width, int height,
                                                             std::span<const std::uint32_t> pixels);

private:
    using FDTDefineBitsLosslessBase::FDTDefineBitsLosslessBase;
};

} // namespace flash
