// The bit writer, tag headers, attached payloads and the movie header.
#include "FlashTestSupport.h"

#include "flash/FErrors.h"
#include "flash/FMovieHeader.h"
#include "flash/FObjCollection.h"

#include <array>

namespace {

using namespace flashtest;
using flash::FSWFStream;

TEST(FSWFStreamTest, BitFieldsAndIntegers)
{
    // Fields are packed from the most significant bit and zero-padded on flush, so 5 in 3 bits is
    // 101 00000 = A0. An integer after bits is not aligned: 101, then 0x34 and 0x12 low byte
    // first, padded, gives A6 82 40. Bytes after four zero bits shift the same way: 0000 11111111
    // 00000000 0000 gives 0F F0 00.
    const std::vector<GoldenCase> cases = {
        {"5 in 3 bits, flushed", [] { return written([](FSWFStream& s) { s.writeBits(5, 3); }); }, hex("A0")},
        {"-1 in 4 bits is four one bits",
         [] { return written([](FSWFStream& s) { s.writeBits(static_cast<std::uint32_t>(-1), 4); }); },
         hex("F0")},
        {"a 16-bit integer after 3 bits straddles the byte boundary",
         [] {
             return written([](FSWFStream& s) {
                 s.writeBits(5, 3);
                 s.writeU16(0x1234);
             });
         },
         hex("A6 82 40")},
        {"integers are little-endian",
         [] {
             return written([](FSWFStream& s) {
                 s.writeU8(0xAB);
                 s.writeU16(0x1234);
                 s.writeU32(0x89ABCDEF);
             });
         },
         hex("AB 34 12 EF CD AB 89")},
        {"a 32-bit field and a zero-width field",
         [] {
             return written([](FSWFStream& s) {
                 s.writeBits(1, 1);
                 // One bit then 32 one bits fill four bytes and the top bit of a fifth, 80. The
                 // zero-width field then adds nothing.
                 s.writeBits(0xFFFFFFFF, 32);
                 s.writeBits(0, 0);
             });
         },
         hex("FF FF FF FF 80")},
        {"flushing an aligned stream adds nothing",
         [] {
             return written([](FSWFStream& s) {
                 s.writeU8(1);
                 // Flushing with no pending bits pads nothing, however often it is called.
                 s.flushBits();
                 s.flushBits();
             });
         },
         hex("01")},
        {"bytes written unaligned are shifted",
         [] {
             return written([](FSWFStream& s) {
                 const std::uint8_t data[] = {0xFF, 0x00};
                 s.writeBits(0, 4);
                 s.writeBytes(data, 2);
             });
         },
         hex("0F F0 00")},
    };
    expectGolden(cases);
}

TEST(FSWFStreamTest, TagHeaders)
{
    // Writes the header through writeTagHeader or, with forceLong, by hand as code << 6 | 63 plus
    // a 32-bit length. Then it writes length filler bytes.
    auto tagWithBody = [](std::size_t length, bool forceLong) {
        return [=] {
            return written([&](FSWFStream& s) {
                if (forceLong)
                    s.writeU16(12 << 6 | 63), s.writeU32(static_cast<std::uint32_t>(length));
                else
                    s.writeTagHeader(12, static_cast<std::uint32_t>(length));
                for (std::size_t i = 0; i < length; ++i)
                    s.writeU8(0xEE);
            });
        };
    };
    // Writes the same bodies through writeTagWith, which receives no length and so learns it only
    // after the callback has written the body.
    auto inPlace = [](std::size_t length, bool forceLong) {
        return [=] {
            return written([&](FSWFStream& s) {
                s.writeTagWith(
                    12,
                    [&](FSWFStream& body) {
                        for (std::size_t i = 0; i < length; ++i)
                            body.writeU8(0xEE);
                    },
                    forceLong);
            });
        };
    };
    const Bytes body62(62, 0xEE), body63(63, 0xEE);
    // Code 12 with length 62 is 12·64 + 62 = 830 = 0x033E, written 3E 03. From 63 on, the field
    // holds 63 (0x033F) and a 32-bit length follows. After one leading bit, header 41 02 (code 9,
    // length 1) and body FF shift right by one, giving A0 81 7F 80. A body with one pending bit is
    // padded to a byte, so its length is 1.
    const std::vector<GoldenCase> cases = {
        {"62 bytes take the short header", tagWithBody(62, false), concat({hex("3E 03"), body62})},
        {"63 bytes take the long header", tagWithBody(63, false), concat({hex("3F 03 3F 00 00 00"), body63})},
        {"an empty body forced long", tagWithBody(0, true), hex("3F 03 00 00 00 00")},
        {"the End tag", [] { return written([](FSWFStream& s) { s.writeEmptyTag(0); }); }, hex("00 00")},
        {"in place: 62 bytes", inPlace(62, false), concat({hex("3E 03"), body62})},
        {"in place: 63 bytes", inPlace(63, false), concat({hex("3F 03 3F 00 00 00"), body63})},
        {"in place: empty, forced long", inPlace(0, true), hex("3F 03 00 00 00 00")},
        {"in place, after an odd number of bits: header and body are shifted",
         [] {
             return written([](FSWFStream& s) {
                 s.writeBits(1, 1);
                 s.writeTagWith(9, [](FSWFStream& body) { body.writeU8(0xFF); });
             });
         },
         hex("A0 81 7F 80")},
        {"in place, a body with an unfinished byte is completed",
         [] {
             return written(
                 [](FSWFStream& s) { s.writeTagWith(9, [](FSWFStream& b) { b.writeBits(1, 1); }); });
         },
         hex("41 02 80")},
    };
    expectGolden(cases);
}

TEST(FSWFStreamTest, PayloadsAreCountedAndWrittenInPlace)
{
    // Filled with i·7 so that bytes at different positions differ and a misplaced payload shows
    // up.
    const std::array<std::uint8_t, 500> payload = [] {
        std::array<std::uint8_t, 500> p{};
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = static_cast<std::uint8_t>(i * 7);
        return p;
    }();

    FSWFStream s;
    for (int i = 0; i < 10; ++i)
        s.writeU8(static_cast<std::uint8_t>(i));
    // byteSize counts these 500 attached bytes together with the 10 written ones.
    s.attachLargeData(payload.data(), payload.size());
    s.writeBits(1, 3); // a partly filled byte is not counted
    EXPECT_EQ(s.byteSize(), 510u);

    // A tag around a payload counts it in its length and keeps it where it was attached, whether the
    // body is built apart or in place.
    auto check = [&](const Bytes& bytes) {
        // The expected layout is a 6-byte long header, AA BB, the 500-byte payload and CC. FF 07
        // is 31·64 + 63 = 0x07FF, and F7 01 00 00 is the length 503.
        ASSERT_EQ(bytes.size(), 6u + 2 + 500 + 1);
        EXPECT_EQ(hexOf(Bytes(bytes.begin(), bytes.begin() + 8)), "FF 07 F7 01 00 00 AA BB");
        EXPECT_TRUE(std::equal(payload.begin(), payload.end(), bytes.begin() + 8));
        EXPECT_EQ(bytes.back(), 0xCC);
    };
    check(written([&](FSWFStream& out) {
        FSWFStream body;
        body.writeU8(0xAA);
        body.writeU8(0xBB);
        body.attachLargeData(payload.data(), payload.size());
        body.writeU8(0xCC);
        // The body's byteSize includes its attached payload, so the header gets the full length
        // 503.
        out.writeTagHeader(31, static_cast<std::uint32_t>(body.byteSize()));
        // appendStream takes the body by move, and the check below shows the body left empty.
        out.appendStream(std::move(body));
        EXPECT_EQ(body.byteSize(), 0u); // its content moved to out
    }));
    check(written([&](FSWFStream& out) {
        out.writeTagWith(31, [&](FSWFStream& body) {
            body.writeU8(0xAA);
            body.writeU8(0xBB);
            body.attachLargeData(payload.data(), payload.size());
            body.writeU8(0xCC);
        });
    }));

    // A short tag in place moves its body back over the unused header room; payload positions follow.
    const std::uint8_t small[] = {1, 2, 3};
    // Code 2 with length 5 fits the short header 85 00 (2·64 + 5). The body, payload included,
    // follows it directly.
    EXPECT_EQ(hexOf(written([&](FSWFStream& out) {
                  out.writeU8(0x99);
                  out.writeTagWith(2, [&](FSWFStream& body) {
                      body.writeU8(0xAA);
                      body.attachLargeData(small, 3);
                      body.writeU8(0xBB);
                  });
              })),
              "99 85 00 AA 01 02 03 BB");
}

TEST(FSWFStreamTest, FileAndMemoryOutputAgree)
{
    const std::uint8_t payload[] = {9, 8, 7};
    FSWFStream s;
    s.writeU8(1);
    // Two attachments of the same array, the second taking only its first byte, appear in order
    // between the written bytes.
    s.attachLargeData(payload, 3);
    s.attachLargeData(payload, 1);
    s.writeU16(0x0302);

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(s.writeToFile(file));
    std::rewind(file);
    // The buffer is larger than the expected 7 bytes and is shrunk to what fread returns, so any
    // extra output would show.
    Bytes fromFile(16);
    fromFile.resize(std::fread(fromFile.data(), 1, fromFile.size(), file));
    std::fclose(file);
    EXPECT_EQ(hexOf(fromFile), "01 09 08 07 09 02 03");
    EXPECT_EQ(hexOf(s.toBytes()), "01 09 08 07 09 02 03");

    // With one bit pending the stream is not byte-aligned, and attaching a payload throws
    // logic_error.
    s.writeBits(1, 1);
    EXPECT_THROW(s.attachLargeData(payload, 3), std::logic_error);
}

TEST(FSWFStreamTest, Widths)
{
    struct Case {
        std::uint32_t value;
        unsigned bits;
    };
    const Case cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {255, 8}, {256, 9}, {0x80000000u, 32}, {0xFFFFFFFFu, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(FSWFStream::unsignedBitCount(c.value), c.bits) << c.value;
    // In each case the width is unsignedBitCount of the first argument plus the second: 0 + 1, 1 +
    // 1 and 3 + 0.
    EXPECT_EQ(FSWFStream::fieldWidth(0, 1), 1u);
    EXPECT_EQ(FSWFStream::fieldWidth(1, 1), 2u);
    EXPECT_EQ(FSWFStream::fieldWidth(5, 0), 3u);
}

TEST(MovieHeaderTest, Headers)
{
    // Sizes are passed as in the cases, for example 11000 and 8000 for a 550 x 400 pixel stage,
    // which is 20 per pixel.
    auto movie = [](std::int32_t w, std::int32_t h, int fps) {
        return [=] {
            flash::FObjCollection empty;
            return empty.movieBytes(w, h, fps);
        };
    };
    // In the first case, 04 follows the three signature bytes and 17 00 00 00 is the file length
    // 23. The rectangle uses 16-bit fields (width 10000 at the top of 80). 00 0C is the frame rate
    // 12 with its zero fraction byte first, then come a zero frame count and the End tag 00 00. At
    // 40000 the fields need 17 bits, and 73 bits round to 10 bytes, so the file grows to 24.
    const std::vector<GoldenCase> cases = {
        {"an empty 550 x 400 movie at 12 frames per second is 23 bytes", movie(11000, 8000, 12),
         hex("46 57 53 04 17 00 00 00 80 00 01 57 C0 00 00 FA 00 00 0C 00 00 00 00")},
        {"the largest stage that keeps 16-bit fields", movie(32767, 0, 25),
         hex("46 57 53 04 17 00 00 00 80 00 03 FF F8 00 00 00 00 00 19 00 00 00 00")},
        {"a 2000 x 1500 pixel stage widens the rectangle to 17-bit fields", movie(40000, 30000, 12),
         hex("46 57 53 04 18 00 00 00 88 00 01 38 80 00 00 3A 98 00 00 0C 00 00 00 00")},
    };
    expectGolden(cases);
    // This is two bytes less than the 23-byte empty movie with the same 16-bit fields. A size of
    // 32768 needs 17-bit fields, which adds one byte.
    EXPECT_EQ(flash::movieHeaderSize(32767, 32767), 21u);
    EXPECT_EQ(flash::movieHeaderSize(32768, 10), 22u);
}

} // namespace

// A long stream spreads over many chunks; fields of every width, tags written in place and payloads
// land exactly where a plain bit-by-bit writer puts them.
TEST(FSWFStreamTest, ALongStreamMatchesABitByBitWriter)
{
    // Reference output as single bits, most significant first, built alongside the real stream.
    std::vector<bool> bits;
    auto reference = [&](std::uint32_t value, unsigned width) {
        for (unsigned i = width; i-- > 0;)
            bits.push_back(((value >> i) & 1u) != 0);
    };
    auto align = [&] {
        while (bits.size() % 8 != 0)
            bits.push_back(false);
    };
    const std::array<std::uint8_t, 300> payload = [] {
        std::array<std::uint8_t, 300> p{};
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = static_cast<std::uint8_t>(i * 13 + 1);
        return p;
    }();

    FSWFStream s;
    std::uint32_t seed = 12345;
    // A fixed-seed linear congruential generator, so every run sees the same widths and values.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 100000; ++round) {
        // Widths 0 to 32 cover both the zero-width field and the full 32-bit field.
        const unsigned width = next() % 33;
        const std::uint32_t value = next();
        s.writeBits(value, width);
        reference(value, width);
        // Every 997 rounds the stream is aligned and the 300-byte payload attached, and the
        // reference just appends the payload's bits.
        if (round % 997 == 0) {
            s.flushBits();
            align();
            s.attachLargeData(payload.data(), payload.size());
            for (std::uint8_t b : payload)
                reference(b, 8);
        }
        // Every 1511 rounds an in-place tag is written from a byte boundary. Round 0 triggers both
        // this and the payload.
        if (round % 1511 == 0) {
            s.flushBits();
            align();
            // A tag written in place, long enough to need the long header.
            s.writeTagWith(12, [&](FSWFStream& body) {
                for (int i = 0; i < 100; ++i)
                    body.writeBits(static_cast<std::uint32_t>(i), 7);
            });
            // The header word is 12 << 6 | 63 = 831 = 0x033F, written low byte first. It is
            // followed by the 32-bit length 88, whose upper three bytes are the 24 zero bits.
            reference((12 << 6 | 63) & 0xFF, 8);
            reference((12 << 6 | 63) >> 8, 8);
            reference(88, 8); // 700 bits, padded: 88 bytes, little-endian
            reference(0, 24);
            for (int i = 0; i < 100; ++i)
                reference(static_cast<std::uint32_t>(i), 7);
            align();
        }
    }
    s.flushBits();
    align();

    // Packs reference bit i into byte i / 8 under mask 0x80 >> (i % 8).
    Bytes expected(bits.size() / 8);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            expected[i / 8] = static_cast<std::uint8_t>(expected[i / 8] | (0x80u >> (i % 8)));
    // 100000 fields averaging 16 bits give about 200000 bytes, and the payloads and tags add more.
    ASSERT_GT(expected.size(), std::size_t{200000}) << "long enough for many chunks";
    EXPECT_EQ(s.byteSize(), expected.size());
    EXPECT_TRUE(s.toBytes() == expected);
}
