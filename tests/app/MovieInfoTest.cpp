// Reading a movie's stage size, frame rate, frame count and background color from its file.
#include <gtest/gtest.h>

#include "app/web/MovieInfo.h"
#include "support/DesignSamples.h"

#include <fstream>
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Packs values into bytes most significant bit first, the order of the stage rectangle's bit
// fields. A byte goes to out_ as soon as 8 bits are used, and finish() pads the last partial byte.
class BitWriter {
public:
    // Writes the low `count` bits of value, highest first. For example, bits(16, 5) writes 10000.
    void bits(std::uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            current_ =
                static_cast<std::uint8_t>((static_cast<std::uint32_t>(current_) << 1) | ((value >> i) & 1u));
            if (++used_ == 8)
                flush();
        }
    }
    Bytes finish()
    {
        // A partial byte is shifted so its bits sit at the top and the rest are zero: three bits
        // 101 become 10100000.
        if (used_)
            current_ = static_cast<std::uint8_t>(current_ << (8 - used_)), flush();
        return out_;
    }

private:
    void flush()
    {
        out_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }
    Bytes out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// Little-endian, as the movie format stores numbers: 0x1234 becomes the bytes 34 12.
void u16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void u32(Bytes& out, std::uint32_t value)
{
    u16(out, value & 0xffff);
    u16(out, value >> 16);
}

// The tag code goes in the upper 10 bits and the length in the low 6. A length of 0x3f marks the
// long form, where a 32-bit length follows, so bodies of 63 bytes or more must use it. A 3-byte
// background gives (9 << 6) | 3 = 0x243, written as 43 02.
Bytes tag(unsigned code, const Bytes& body, bool longForm = false)
{
    Bytes out;
    if (longForm || body.size() >= 0x3f) {
        u16(out, (code << 6) | 0x3f);
        u32(out, static_cast<std::uint32_t>(body.size()));
    } else {
        u16(out, (code << 6) | static_cast<unsigned>(body.size()));
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

constexpr unsigned kShowFrame = 1;
constexpr unsigned kBackground = 9;
constexpr unsigned kDoAction = 12;

// A movie: signature, version 4, length, the stage rectangle (twips, 16-bit fields), rate 8.8, count.
Bytes movie(std::int32_t xMin, std::int32_t xMax, std::int32_t yMin, std::int32_t yMax, unsigned rate88,
            unsigned frames, const std::vector<Bytes>& tags, bool compressed = false)
{
    BitWriter rect;
    // The leading 5-bit field gives each coordinate's width, so the rectangle takes 5 + 4 × 16 =
    // 69 bits, or 9 bytes after padding.
    const int fieldBits = 16;
    rect.bits(fieldBits, 5);
    for (const std::int32_t v : {xMin, xMax, yMin, yMax})
        rect.bits(static_cast<std::uint32_t>(v) & 0xffffu, fieldBits);
    Bytes body = rect.finish();
    u16(body, rate88);
    u16(body, frames);
    for (const Bytes& t : tags)
        body.insert(body.end(), t.begin(), t.end());
    Bytes out = {static_cast<std::uint8_t>(compressed ? 'C' : 'F'), 'W', 'S', 4};
    // The length counts the 8-byte header plus the uncompressed body, even when the body is stored
    // compressed.
    u32(out, static_cast<std::uint32_t>(8 + body.size()));
    if (!compressed) {
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    // compressBound gives the worst-case size, and compress lowers `size` to the real length, so
    // only that many packed bytes are appended.
    uLongf size = compressBound(body.size());
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, body.data(), body.size()), Z_OK);
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<long>(size));
    return out;
}

TEST(MovieInfo, ReadsTheStageRateCountAndBackground)
{
    const Bytes background = tag(kBackground, {250, 246, 232});
    struct Case {
        const char* what;
        Bytes bytes;
        int width, height;
        double rate;
        int frames;
        std::optional<app::Rgb> color;
    } cases[] = {
        {"plain movie", movie(0, 9600, 0, 6400, 25 << 8, 120, {background, tag(kShowFrame, {})}), 480, 320,
         25.0, 120, app::Rgb{250, 246, 232}},
        {"compressed movie", movie(0, 9600, 0, 6400, 25 << 8, 120, {background}, true), 480, 320, 25.0, 120,
         app::Rgb{250, 246, 232}},
        {"fractional rate, offset stage", movie(-200, 10800, 100, 8100, 0x0c80, 7, {background}), 550, 400,
         12.5, 7, app::Rgb{250, 246, 232}},
        {"other tags first, one in the long form",
         movie(0, 2000, 0, 2000, 12 << 8, 1,
               {tag(kDoAction, Bytes(70, 0)), tag(kDoAction, {0}, true), tag(kBackground, {1, 2, 3})}),
         100, 100, 12.0, 1, app::Rgb{1, 2, 3}},
        {"colour set only after the first frame",
         movie(0, 2000, 0, 2000, 12 << 8, 2, {tag(kShowFrame, {}), background}), 100, 100, 12.0, 2,
         std::nullopt},
        {"no tags at all", movie(0, 2000, 0, 2000, 12 << 8, 0, {}), 100, 100, 12.0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const app::MovieInfo info = app::parseMovieInfo(c.bytes);
        EXPECT_EQ(info.version, 4);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_DOUBLE_EQ(info.frameRate, c.rate);
        EXPECT_EQ(info.frameCount, c.frames);
        EXPECT_EQ(info.background, c.color);
    }
}

// The damaged case has a compressed signature followed by bytes that are not a zlib stream. The
// empty stage has xMax equal to xMin, so its width is zero.
TEST(MovieInfo, RefusesWhatIsNotAMovie)
{
    // Twelve bytes are the 8-byte header plus 4 of the rectangle's 9 bytes.
    Bytes cut = movie(0, 9600, 0, 6400, 25 << 8, 1, {});
    cut.resize(12); // inside the stage rectangle
    Bytes cutTag = movie(0, 2000, 0, 2000, 12 << 8, 1, {tag(kDoAction, Bytes(10, 0))});
    // Dropping 4 bytes cuts into the 10-byte DoAction body, while its header still claims 10.
    cutTag.resize(cutTag.size() - 4);
    const struct {
        const char* what;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"empty file", {}, "not a Flash movie"},
        {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}, "not a Flash movie"},
        {"header cut short", cut, "cut short"},
        {"tag cut short", cutTag, "cut short"},
        {"empty stage", movie(0, 0, 0, 6400, 25 << 8, 1, {}), "stage is empty"},
        {"compressed data damaged", {'C', 'W', 'S', 4, 100, 0, 0, 0, 1, 2, 3, 4, 5}, "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            app::parseMovieInfo(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const app::MovieInfoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(MovieInfo, NamesTheFileItCannotRead)
{
    // The error for an unreadable file must contain its path. A movie written to disk then reads
    // back with its frame count of 3.
    testsupport::TempDir dir;
    const std::string missing = dir.file("missing.swf");
    try {
        app::readMovieInfo(missing);
        ADD_FAILURE() << "read a missing file";
    } catch (const app::MovieInfoError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    const Bytes bytes = movie(0, 9600, 0, 6400, 25 << 8, 3, {tag(kBackground, {0, 0, 0})});
    std::ofstream(dir.file("show.swf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(app::readMovieInfo(dir.file("show.swf")).frameCount, 3);
}

TEST(MovieInfo, CssColorIsHashAndSixLowerCaseDigits)
{
    // Each channel becomes two lower-case hex digits, padded with a zero: 10 becomes 0a and 255
    // becomes ff.
    EXPECT_EQ(app::cssColor({250, 246, 232}), "#faf6e8");
    EXPECT_EQ(app::cssColor({0, 10, 255}), "#000aff");
}

} // namespace
