/*
 * Tests the byte streams under the object format: big-endian primitives, strings with a one-byte
 * or five-byte length prefix, reads that throw UfosException with a fixed message rather than
 * return part of a value, and a signed-byte checksum kept in both directions. Most tests write
 * into MemoryOutputStream and then compare the bytes or read them back. One test checks that the
 * buffered FileInputStream hands out the same results as MemoryInputStream.
 */
#include <gtest/gtest.h>

#include "ufos/ByteStreams.h"
#include "ufos/UfosException.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs one write against a fresh memory stream and returns all the bytes it produced, so each case
// compares a whole array.
Bytes written(const std::function<void(ufos::OutputStream&)>& write)
{
    ufos::MemoryOutputStream out;
    write(out);
    return out.bytes();
}

TEST(ByteStreams, PrimitivesAreBigEndian)
{
    struct Case {
        const char* what;
        std::function<void(ufos::OutputStream&)> write;
        Bytes expected;
    };
    // Negatives come out in two's complement, so -2 is FF FE as 16 bits and FF FF FF FE as 32
    // bits; a string is its length and then its characters, with no terminator.
    const Case cases[] = {
        {"int16 -2", [](auto& o) { o.writeShort(-2); }, {0xFF, 0xFE}},
        {"uint16 0x1234", [](auto& o) { o.writeUShort(0x1234); }, {0x12, 0x34}},
        {"int32 0x01020304", [](auto& o) { o.writeLong(0x01020304); }, {0x01, 0x02, 0x03, 0x04}},
        {"int32 -2", [](auto& o) { o.writeLong(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"int8 -1", [](auto& o) { o.writeChar(-1); }, {0xFF}},
        {"empty string", [](auto& o) { o.writeString(""); }, {0x00}},
        {"short string", [](auto& o) { o.writeString("ab"); }, {0x02, 'a', 'b'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.write), c.expected) << c.what;
}

TEST(ByteStreams, StringLengthFormsAroundTheOneByteLimit)
{
    // 127 is the longest text that takes a one-byte length; from 128 on, the writer puts 0xFF and
    // then a big-endian 32-bit length, so 300 characters take 305 bytes: FF 00 00 01 2C and then
    // the text.
    for (size_t n : {size_t(127), size_t(128), size_t(300)}) {
        std::string text(n, 'x');
        Bytes bytes = written([&](auto& o) { o.writeString(text); });
        if (n <= 127) {
            ASSERT_EQ(bytes.size(), n + 1);
            EXPECT_EQ(bytes[0], n);
        } else {
            ASSERT_EQ(bytes.size(), n + 5);
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ((bytes[1] << 24) | (bytes[2] << 16) | (bytes[3] << 8) | bytes[4], static_cast<int>(n));
        }
        ufos::MemoryInputStream in(bytes);
        EXPECT_EQ(in.readString(), text) << n;
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(ByteStreams, ReadsSignedAndUnsignedValues)
{
    // The bytes split as FF FF FF FE (-2), then FF FE read unsigned (65534), then 0x80 read signed
    // (-128) and unsigned (128), and last 7.
    ufos::MemoryInputStream in(Bytes{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFE, 0x80, 0x80, 0x07});
    EXPECT_EQ(in.readLong(), -2);
    EXPECT_EQ(in.readUShort(), 0xFFFE);
    EXPECT_EQ(in.readChar(), -128);
    EXPECT_EQ(in.readUChar(), 0x80);
    EXPECT_EQ(in.readUChar(), 7);
    EXPECT_TRUE(in.good());
}

TEST(ByteStreams, InvalidInputThrowsInsteadOfYieldingHalfValues)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(ufos::InputStream&)> read;
        const char* message;
    };
    // Each string case fails on its length alone: 0x80 and 0xFE are refused as length bytes, a
    // long length with its top bit set is negative, and a length beyond the bytes left is refused
    // in either form rather than reported as an end of file.
    const Case cases[] = {
        {"32-bit value cut short", {0x00, 0x01}, [](auto& i) { i.readLong(); }, "Unexpected end of file"},
        {"empty input", {}, [](auto& i) { i.readUChar(); }, "Unexpected end of file"},
        {"length byte 0x80", {0x80, 'a'}, [](auto& i) { i.readString(); }, "Invalid string length in file"},
        {"length byte 0xFE", {0xFE, 'a'}, [](auto& i) { i.readString(); }, "Invalid string length in file"},
        {"negative 32-bit length",
         {0xFF, 0x80, 0x00, 0x00, 0x00},
         [](auto& i) { i.readString(); },
         "Invalid string length in file"},
        {"length beyond the input",
         {0xFF, 0x00, 0x10, 0x00, 0x00, 'a'},
         [](auto& i) { i.readString(); },
         "Invalid string length in file"},
        {"short length beyond the input",
         {0x05, 'a', 'b'},
         [](auto& i) { i.readString(); },
         "Invalid string length in file"},
    };
    for (const auto& c : cases) {
        ufos::MemoryInputStream in(c.bytes);
        try {
            c.read(in);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const ufos::UfosException& e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }
}

TEST(ByteStreams, ChecksumSumsSignedBytesBothWays)
{
    ufos::MemoryOutputStream out;
    out.writeUChar(0xFF);   // -1
    out.writeUChar(0x10);   // 16
    out.writeShort(0x7F80); // 127 - 128
    // Each byte counts as signed, so -1 + 16 + 127 - 128 = 14, both when writing and when reading
    // the same widths back.
    EXPECT_EQ(out.checksum(), 14);
    ufos::MemoryInputStream in(out.bytes());
    in.readUChar();
    in.readUChar();
    in.readShort();
    EXPECT_EQ(in.checksum(), 14);
}

// A file is read through a buffer: reads that cross its blocks, and reads larger than a block, hand
// out the same bytes, checksum, remaining count and end as the same reads from memory.
TEST(ByteStreams, FileReadsMatchMemoryReadsAcrossBufferBlocks)
{
    Bytes bytes(250'000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131 + i / 251);
    const auto file = (std::filesystem::path(::testing::TempDir()) / "ufos_buffered_read.bin").string();
    {
        ufos::FileOutputStream out(file);
        out.write(bytes.data(), bytes.size());
        ASSERT_TRUE(out.close());
    }
    ufos::FileInputStream fromFile(file);
    ufos::MemoryInputStream fromMemory(bytes);
    ASSERT_TRUE(fromFile.good());
    // A read that crosses into the next block, one that ends where a block ends, one larger than a
    // block that starts there, then small ones and the rest.
    const size_t reads[] = {1, 2, 4, 65'530, 65'535, 70'000, 7, 1, 3, 48'917};
    // The running totals after each read are 1, 3, 7, 65537, 131072, 201072, 201079, 201080,
    // 201083 and 250000, so the reads cover the file exactly, as the assert after the loop
    // requires.
    size_t total = 0;
    for (size_t count : reads) {
        Bytes a(count), b(count);
        ASSERT_EQ(fromFile.read(a.data(), count), count) << total;
        ASSERT_EQ(fromMemory.read(b.data(), count), count) << total;
        total += count;
        EXPECT_EQ(a, b) << total;
        EXPECT_EQ(fromFile.checksum(), fromMemory.checksum()) << total;
        EXPECT_EQ(fromFile.remaining(), fromMemory.remaining()) << total;
    }
    ASSERT_EQ(total, bytes.size());
    // Reading exactly to the end keeps the stream good; only the read one byte past it throws and
    // clears good().
    EXPECT_TRUE(fromFile.good()); // at the end, not past it
    EXPECT_THROW(fromFile.readUChar(), ufos::UfosException);
    EXPECT_FALSE(fromFile.good());
    std::filesystem::remove(file);
}

TEST(ByteStreams, MemoryOutputPatchesInPlace)
{
    ufos::MemoryOutputStream out;
    out.writeLong(0);
    out.writeLong(7);
    // seek overwrites the first value in place; seeking to 8 returns to the end, so the buffer
    // stays eight bytes long and the 7 is untouched.
    out.seek(0);
    out.writeLong(0x0A0B0C0D);
    out.seek(8);
    EXPECT_EQ(out.bytes(), (Bytes{0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 7}));
}

TEST(UfosException, KeepsAtMost199Characters)
{
    EXPECT_EQ(ufos::UfosException().message(), "Unexpected");
    ufos::UfosException e(std::string(300, 'z'));
    EXPECT_EQ(e.message().size(), 199u);
}

} // namespace
