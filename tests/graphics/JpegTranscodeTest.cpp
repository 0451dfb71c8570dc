// Progressive JPEG files converted to baseline without loss.
#include <gtest/gtest.h>

#include "graphics/ImageError.h"
#include "graphics/JpegProbe.h"
#include "graphics/JpegTranscode.h"
#include "support/JpegFiles.h"

using graphics::JpegError;
using graphics::transcodeToBaseline;
using testimg::JpegCoding;

namespace {

// Each case encodes a synthetic pattern, transcodes it, and checks both the frame header and the
// decoded pixels. A lossy re-encode would pass the header checks but fail the pixel comparison.
TEST(JpegTranscode, ProgressiveBecomesBaselineWithTheSamePixels)
{
    const struct {
        const char* name;
        int width, height, components;
        JpegCoding coding;
    } cases[] = {
        {"colour progressive", 157, 93, 3, JpegCoding::Progressive},
        {"grey progressive", 64, 48, 1, JpegCoding::Progressive},
        {"arithmetic progressive", 33, 17, 3, JpegCoding::ArithmeticProgressive},
        {"already baseline", 40, 40, 3, JpegCoding::Baseline},
    };
    // SCOPED_TRACE tags every failure inside the loop with the case name, because all four cases
    // share one test body.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto input =
            testimg::encodeJpeg(testimg::testPattern(c.width, c.height, c.components), c.coding);
        const auto output = transcodeToBaseline(input);

        // 0xC0 is the JPEG start-of-frame marker for baseline DCT. probeJpeg then confirms the
        // same result through a second reader.
        EXPECT_EQ(testimg::frameMarker(output), 0xC0);
        const auto probed = graphics::probeJpeg(output);
        EXPECT_FALSE(probed.progressive);
        EXPECT_EQ(probed.width, c.width);
        EXPECT_EQ(probed.height, c.height);

        const auto before = testimg::decodeJpeg(input);
        const auto after = testimg::decodeJpeg(output);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        EXPECT_EQ(after.components, before.components);
        // EXPECT_TRUE on == keeps gtest from printing both whole pixel buffers when they differ.
        EXPECT_TRUE(after.data == before.data) << "decoded pixels differ";
    }
}

// Every case must throw JpegError, and reaching ADD_FAILURE means the call returned normally.
// Cases with no expected message only require a non-empty one.
TEST(JpegTranscode, BrokenOrOversizedInputIsAnErrorNotAnExit)
{
    const auto progressive = testimg::encodeJpeg(testimg::testPattern(80, 60), JpegCoding::Progressive);
    // maxPixels is 80 x 60 - 1 = 4799, so the shared 4800-pixel image exceeds the limit by exactly
    // one. The scan case expects this progressive file to have more than 3 scans.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        graphics::JpegTranscodeOptions options;
        const char* message;
    } cases[] = {
        {"empty", {}, {}, nullptr},
        {"not a JPEG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, {}, nullptr},
        {"cut in the headers",
         std::vector<std::uint8_t>(progressive.begin(), progressive.begin() + 100),
         {},
         nullptr},
        {"too many pixels",
         progressive,
         {.maxPixels = 80 * 60 - 1},
         "JPEG image of 80 x 60 pixels is too large"},
        {"too many scans", progressive, {.maxScans = 3}, "JPEG file has more than 3 scans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // try/catch is used instead of EXPECT_THROW so that the exception text can be compared.
        try {
            transcodeToBaseline(c.bytes, c.options);
            ADD_FAILURE() << "no error";
        } catch (const JpegError& e) {
            if (c.message)
                EXPECT_STREQ(e.what(), c.message);
            else
                EXPECT_STRNE(e.what(), "");
        }
    }
}

} // namespace
