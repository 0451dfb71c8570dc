// JPEG and lossless bitmaps: tag layout and what the compressed pixel data holds.
#include "FlashTestSupport.h"

#include "flash/FBitmaps.h"
#include "flash/FErrors.h"

#include <zlib.h>

namespace {

using namespace flashtest;
using namespace flash;

// The fixture resets character ids around each test, so the first bitmap built in a test has id 1,
// written 01 00.
class BitmapsTest : public FlashTest {};

// uncompress fails with an error rather than truncating when the output does not fit. The 16 spare
// bytes let slightly oversized data inflate fully, so the comparison shows the extra bytes instead
// of failing the call.
Bytes inflate(const std::vector<std::uint8_t>& block, std::size_t expectedSize)
{
    Bytes raw(expectedSize + 16);
    uLongf size = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &size, block.data(), static_cast<uLong>(block.size())), Z_OK);
    // uncompress sets size to the number of bytes it produced. The resize drops the unused spare
    // room.
    raw.resize(size);
    return raw;
}

TEST_F(BitmapsTest, JpegIsWrappedInMarkersAndNotCopiedIntoTheBody)
{
    // Counting bytes make any shift or dropped byte visible. The first two are set to the JPEG
    // start marker FF D8.
    Bytes jpeg(1000);
    for (std::size_t i = 0; i < jpeg.size(); ++i)
        jpeg[i] = static_cast<std::uint8_t>(i);
    jpeg[0] = 0xFF;
    jpeg[1] = 0xD8;
    const FDTDefineBitsJPEG2 bitmap(jpeg);
    // body of 2 + 4 + 1000 + 2 bytes
    EXPECT_EQ(hexOf(bytesOf(bitmap)),
              hexOf(concat({hex("7F 05 F0 03 00 00 01 00 FF D9 FF D8"), jpeg, hex("FF D9")})));

    // The body is 2 + 4 + 4 + 2 = 12 bytes, which fits the short header: 0x540 | 12 = 0x054C,
    // written 4C 05.
    const FDTDefineBitsJPEG2 small(hex("FF D8 FF D9"));
    EXPECT_EQ(hexOf(bytesOf(small)), "4C 05 02 00 FF D9 FF D8 FF D8 FF D9 FF D9");
}

// The tag's header fields; the rest of the body must be exactly the compressed block.
Bytes losslessHeader(const FDTDefineBitsLosslessBase& bitmap)
{
    const Bytes bytes = bytesOf(bitmap);
    // Format 3 carries one more field byte, the colour table size minus one, after id (2), format
    // (1), width (2) and height (2). That gives 8 field bytes instead of 7.
    const std::size_t fields = bitmap.format() == 3 ? 8 : 7;
    // The 6 is the long tag header (two code bytes and a four-byte length). The checks assume the
    // long header is used.
    EXPECT_EQ(bytes.size(), 6 + fields + bitmap.compressed().size());
    const auto dataStart = bytes.begin() + static_cast<std::ptrdiff_t>(6 + fields);
    EXPECT_TRUE(std::equal(bitmap.compressed().begin(), bitmap.compressed().end(), dataStart));
    return Bytes(bytes.begin(), dataStart);
}

// The header fields after the 6-byte tag header.
Bytes fieldsOf(const FDTDefineBitsLosslessBase& bitmap)
{
    const Bytes header = losslessHeader(bitmap);
    return Bytes(header.begin() + 6, header.end());
}

TEST_F(BitmapsTest, ColorMappedRowsArePaddedToFourBytes)
{
    // 5 x 2 pixels, two colors: rows of 8 index bytes, so 16 pixel bytes after a 6-byte table.
    const Bytes table = hex("FF 00 00 00 00 FF");
    // Each row holds 5 indexes padded to 8 bytes with EE, which must be carried through unchanged.
    // Two rows make 16 bytes, and with the 6-byte table the inflated block is 22 bytes.
    const Bytes rows = hex("00 01 00 01 00 EE EE EE  01 01 01 00 00 EE EE EE");
    const auto bitmap = FDTDefineBitsLossless::colorMapped(5, 2, 2, table, rows);
    const std::size_t blockSize = bitmap->compressed().size();
    EXPECT_EQ(hexOf(losslessHeader(*bitmap)),
              hexOf(concat({hex("3F 05"), Bytes{static_cast<std::uint8_t>(8 + blockSize), 0, 0, 0},
                            hex("01 00 03 05 00 02 00 01")})))
        << "long header, format 3, 5 x 2, colour table size - 1";
    EXPECT_EQ(hexOf(inflate(bitmap->compressed(), 22)), hexOf(concat({table, rows})));

    // With alpha: four bytes per color, tag 36.
    const Bytes rgba = hex("00 00 00 00 10 20 30 FF");
    // Three indexes are padded to 4 bytes, and two colours take 4 bytes each, so 8 + 4 = 12 bytes
    // inflate. This is the test's second definition, so its id is 2. The code is 36 << 6 | 0x3F,
    // written 3F 09.
    const auto withAlpha = FDTDefineBitsLossless2::colorMapped(3, 1, 2, rgba, hex("01 00 01 00"));
    EXPECT_EQ(hexOf(fieldsOf(*withAlpha)), "02 00 03 03 00 01 00 01");
    EXPECT_EQ(losslessHeader(*withAlpha)[0], 0x3F);
    EXPECT_EQ(losslessHeader(*withAlpha)[1], 0x09);
    EXPECT_EQ(hexOf(inflate(withAlpha->compressed(), 12)), hexOf(concat({rgba, hex("01 00 01 00")})));
}

TEST_F(BitmapsTest, FifteenBitRowsArePaddedToFourBytesBigEndian)
{
    // Rows of 3 pixels take 6 bytes padded to 8, with each pixel stored high byte first. Two rows
    // give 16 bytes. Format 4 sits in the fields.
    const std::uint16_t pixels[] = {0x7C00, 0x03E0, 0x001F, 0x1234, 0x0001, 0x7FFF};
    const auto bitmap = FDTDefineBitsLossless::rgb15(3, 2, pixels);
    EXPECT_EQ(hexOf(fieldsOf(*bitmap)), "01 00 04 03 00 02 00");
    EXPECT_EQ(hexOf(inflate(bitmap->compressed(), 16)), "7C 00 03 E0 00 1F 00 00 12 34 00 01 7F FF 00 00");
}

TEST_F(BitmapsTest, TrueColorPixelsAreUnpaddedArgb)
{
    // Three pixels of 4 bytes give 12 bytes with no row padding.
    const std::uint32_t pixels[] = {0xFFFF8000, 0x80FF8000, 0x00123456};
    const auto opaque = FDTDefineBitsLossless::trueColor(3, 1, pixels);
    EXPECT_EQ(hexOf(fieldsOf(*opaque)), "01 00 05 03 00 01 00");
    // In format 5 of tag 20 the first byte of each pixel is written as 00 whatever the alpha was.
    EXPECT_EQ(hexOf(inflate(opaque->compressed(), 12)), "00 FF 80 00 00 FF 80 00 00 12 34 56")
        << "the reserved byte is 0";

    const auto withAlpha = FDTDefineBitsLossless2::trueColor(3, 1, pixels);
    EXPECT_EQ(losslessHeader(*withAlpha)[1], 0x09);
    // Each channel is scaled by alpha / 255. For 80FF8000: FF becomes 80 and 80 becomes 40. Alpha
    // 0 gives all zeros.
    EXPECT_EQ(hexOf(inflate(withAlpha->compressed(), 12)), "FF FF 80 00 80 80 40 00 00 00 00 00")
        << "colours multiplied by alpha";
}

// Row bytes must be height × padded width (16 here, so 15 fails), and the table must be colours ×
// 3 bytes (9 for 3 colours, so 6 fails). A count of 0 or 257 cannot be stored as count - 1 in one
// byte, and a width of 70000 exceeds 16 bits; both raise OverflowError. Three pixels for 2 × 2 are
// a size mismatch.
TEST_F(BitmapsTest, InputThatDoesNotMatchTheSizeIsRefused)
{
    const Bytes table(6), rows(16);
    EXPECT_THROW(FDTDefineBitsLossless::colorMapped(5, 2, 2, table, Bytes(15)), std::invalid_argument);
    EXPECT_THROW(FDTDefineBitsLossless::colorMapped(5, 2, 3, table, rows), std::invalid_argument);
    EXPECT_THROW(FDTDefineBitsLossless::colorMapped(5, 2, 0, table, rows), OverflowError);
    EXPECT_THROW(FDTDefineBitsLossless::colorMapped(5, 2, 257, Bytes(771), rows), OverflowError);
    EXPECT_THROW(FDTDefineBitsLossless2::trueColor(70000, 1, std::vector<std::uint32_t>(70000)),
                 OverflowError);
    EXPECT_THROW(FDTDefineBitsLossless2::trueColor(2, 2, std::vector<std::uint32_t>(3)),
                 std::invalid_argument);
}

} // namespace
