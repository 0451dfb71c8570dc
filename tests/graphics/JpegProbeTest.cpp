// The JPEG header probe on files written by libjpeg and on hand-made marker sequences.
#include <gtest/gtest.h>

#include "graphics/ImageError.h"
#include "graphics/JpegProbe.h"
#include "support/CaptureOutput.h"
#include "support/JpegFiles.h"

using graphics::JpegError;
using graphics::JpegProbeResult;
using graphics::probeJpeg;
using testimg::JpegCoding;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The start-of-image marker, which must be the first two bytes of any file the probe accepts.
const Bytes kSoi = {0xFF, 0xD8};
// A start-of-scan segment with length 8 and one component. The probe reads nothing after it.
const Bytes kSos = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};

// A frame header of the given kind with one component.
Bytes frame(std::uint8_t code, int width, int height)
{
    // Length 0x0B is 11, which is 8 + 3 for one component, followed by precision 8. Height comes
    // before width, both big-endian.
    return {0xFF,
            code,
            0x00,
            0x0B,
            0x08,
            static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(height),
            static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(width),
            0x01,
            0x01,
            0x11,
            0x00};
}

// A segment with its length field.
Bytes segment(std::uint8_t code, const Bytes& body)
{
    // The length counts its own two bytes but not the marker; for example, a 14-byte body gets
    // length 16.
    const auto length = body.size() + 2;
    Bytes out = {0xFF, code, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

struct Probe {
    JpegProbeResult result;
    std::string out;
    std::string err;
};

// Comments (and APP12 text on request) go to stdout, and warnings go to stderr. The two are
// captured separately so each can be checked.
Probe probe(const Bytes& bytes, bool printApp12 = false)
{
    Probe p;
    p.result = testimg::captureStderr(
        [&] { return testimg::captureStdout([&] { return probeJpeg(bytes, printApp12); }, p.out); }, p.err);
    return p;
}

TEST(JpegProbe, ReportsSizeAndProgressiveEncodingOfLibjpegFiles)
{
    const struct {
        const char* name;
        int width, height;
        JpegCoding coding;
        int frameMarker;
        bool progressive;
    } cases[] = {
        {"baseline", 640, 480, JpegCoding::Baseline, 0xC0, false},
        {"progressive", 123, 45, JpegCoding::Progressive, 0xC2, true},
        {"arithmetic progressive", 64, 33, JpegCoding::ArithmeticProgressive, 0xCA, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = testimg::encodeJpeg(testimg::testPattern(c.width, c.height), c.coding);
        // Checks that libjpeg really wrote the expected frame marker, so each case tests what its
        // name says.
        ASSERT_EQ(testimg::frameMarker(file), c.frameMarker);
        const Probe p = probe(file);
        EXPECT_EQ(p.result.width, c.width);
        EXPECT_EQ(p.result.height, c.height);
        // Only 0xC2 counts as progressive. Arithmetic progressive 0xCA is reported as not
        // progressive.
        EXPECT_EQ(p.result.progressive, c.progressive);
        EXPECT_EQ(p.err, "");
    }
}

TEST(JpegProbe, WalksHandMadeMarkerSequences)
{
    const std::string garbage = "vemo2swf: warning: garbage data found in JPEG file\n";
    // "a later frame header wins" takes its size from 0xC1, but stays progressive from the earlier
    // 0xC2. Markers C4, C8 and CC set no size, so it stays 0 by 0. A run of junk bytes gives one
    // warning per run, while 0xFF fill bytes give none.
    const struct {
        const char* name;
        Bytes bytes;
        int width, height;
        bool progressive;
        std::string err;
    } cases[] = {
        {"junk before a marker", concat({kSoi, {0x12, 0x34}, frame(0xC0, 10, 20), kSos}), 10, 20, false,
         garbage},
        {"junk before two markers", concat({kSoi, {0x00}, frame(0xC0, 10, 20), {0x00}, kSos}), 10, 20, false,
         garbage + garbage},
        {"fill bytes are not junk", concat({kSoi, {0xFF, 0xFF}, frame(0xC0, 10, 20), kSos}), 10, 20, false,
         ""},
        {"a later frame header wins", concat({kSoi, frame(0xC2, 1, 2), frame(0xC1, 300, 200), kSos}), 300,
         200, true, ""},
        {"other segments skipped",
         concat({kSoi, segment(0xE0, Bytes(14, 7)), segment(0xDB, Bytes(65, 1)), frame(0xC3, 5, 6), kSos}), 5,
         6, false, ""},
        {"DHT, JPG and DAC are not frame headers",
         concat({kSoi, segment(0xC4, Bytes(9, 0)), segment(0xC8, Bytes(9, 0)), segment(0xCC, Bytes(9, 0)),
                 kSos}),
         0, 0, false, ""},
        {"end of image stops", concat({kSoi, frame(0xC0, 7, 8), {0xFF, 0xD9}}), 7, 8, false, ""},
        {"nothing read past the first scan", concat({kSoi, frame(0xC0, 7, 8), kSos, {0xFF, 0xC2, 0x00}}), 7,
         8, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Probe p = probe(c.bytes);
        EXPECT_EQ(p.result.width, c.width);
        EXPECT_EQ(p.result.height, c.height);
        EXPECT_EQ(p.result.progressive, c.progressive);
        EXPECT_EQ(p.err, c.err);
    }
}

TEST(JpegProbe, StructuralErrorsAreExceptionsWithTheirMessage)
{
    const Bytes baseline = testimg::encodeJpeg(testimg::testPattern(40, 30), JpegCoding::Baseline);
    // 30 bytes of a libjpeg file end inside a segment. Length 0x0A is 10, which is not 8 + 3n for
    // any n.
    const struct {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "Not a JPEG file"},
        {"one byte", {0xFF}, "Not a JPEG file"},
        {"no start of image", {0xFF, 0xD9, 0xFF, 0xD8}, "Not a JPEG file"},
        {"nothing after the start", kSoi, "Premature EOF in JPEG file"},
        {"cut inside a segment", Bytes(baseline.begin(), baseline.begin() + 30),
         "Premature EOF in JPEG file"},
        {"segment longer than the file", concat({kSoi, {0xFF, 0xE0, 0x40, 0x00, 1, 2, 3}}),
         "Premature EOF in JPEG file"},
        {"cut inside a frame header", concat({kSoi, {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x01}}),
         "Premature EOF in JPEG file"},
        {"cut inside a comment", concat({kSoi, {0xFF, 0xFE, 0x00, 0x10, 'a'}}), "Premature EOF in JPEG file"},
        {"only junk after the start", concat({kSoi, {1, 2, 3}}), "Premature EOF in JPEG file"},
        {"segment length below 2", concat({kSoi, {0xFF, 0xE1, 0x00, 0x01}, kSos}),
         "Erroneous JPEG marker length"},
        {"comment length below 2", concat({kSoi, {0xFF, 0xFE, 0x00, 0x00}, kSos}),
         "Erroneous JPEG marker length"},
        {"frame length not 8 + 3n",
         concat({kSoi, {0xFF, 0xC0, 0x00, 0x0A, 0x08, 0, 1, 0, 1, 0x01, 1, 0x11, 0}, kSos}),
         "Bogus SOF marker length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            probe(c.bytes);
            // Reached only if the probe returned instead of throwing JpegError.
            ADD_FAILURE() << "no error";
        } catch (const JpegError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(JpegProbe, PrintsCommentsAndOnRequestApp12)
{
    // The body holds a backslash, CR LF, a lone LF, a lone CR, and the bytes 0x01 and 0xE9.
    const Bytes comment = segment(0xFE, {'H', 'i', '\\', '\r', '\n', 'x', '\n', 'y', '\r', 0x01, 0xE9});
    const Bytes app12 = segment(0xEC, {'D', 'u', 'c', 'k', 'y'});
    const Bytes file = concat({kSoi, comment, app12, frame(0xC0, 1, 1), kSos});

    Probe p = probe(file);
    // A backslash is doubled, CR LF and a lone CR each become one newline, and other bytes print
    // as three-digit octal: 0x01 as \001, 0xE9 as \351.
    EXPECT_EQ(p.out, "Hi\\\\\nx\ny\n\\001\\351\n");
    p = probe(file, true);
    // The APP12 body is printed only when printApp12 is true, after its own heading line.
    EXPECT_EQ(p.out, "Hi\\\\\nx\ny\n\\001\\351\nAPP12 contains:\nDucky\n");
    EXPECT_EQ(p.result.width, 1);
}

} // namespace
