/*
 * Tests small platform helpers: system color resolution, text conversion between Windows-1252 and
 * UTF-8, escaping of invalid UTF-8, the message-box front end with its recording and console
 * backends, and the assertion macros. Message-box tests install a backend through a
 * ScopedMessageBoxBackend that lives until the end of the test, so messageBox calls go to that
 * backend. The recording backend keeps each box and answers from its queue, while the console
 * backend prints one line to stderr. Most tests are table-driven, each row an input with its
 * expected result.
 */
#include <gtest/gtest.h>

#include "platform/Assert.h"
#include "platform/MessageBox.h"
#include "platform/SystemColors.h"
#include "platform/Text.h"

namespace {

TEST(SystemColors, ResolvesSystemReferencesAndKeepsPlainColors)
{
    struct Case {
        platform::ColorRef in;
        platform::ColorRef out;
    };
    // A reference carries 0x80 in its top byte and the color index below it. Unknown indices give
    // 0, and any other top byte is passed through unchanged.
    const Case cases[] = {
        {0x00123456, 0x00123456},                   // plain color
        {0x8000000F, platform::rgb(192, 192, 192)}, // button face
        {0x80000005, platform::rgb(255, 255, 255)}, // window
        {0x80000008, 0},                            // window text
        {0x80000064, 0},                            // unknown index
        {0x01000005, 0x01000005},                   // only 0x80 names a system color
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::resolveColor(c.in), c.out) << std::hex << c.in;
    // rgb packs the three channels, and each accessor recovers exactly its own one.
    EXPECT_EQ(platform::redOf(platform::rgb(1, 2, 3)), 1);
    EXPECT_EQ(platform::greenOf(platform::rgb(1, 2, 3)), 2);
    EXPECT_EQ(platform::blueOf(platform::rgb(1, 2, 3)), 3);
}

TEST(Text, Windows1252BecomesUtf8)
{
    EXPECT_EQ(platform::cp1252ToUtf8("abc"), "abc");
    EXPECT_EQ(platform::cp1252ToUtf8("\xE9"), "\xC3\xA9");     // e acute
    EXPECT_EQ(platform::cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    // The undefined byte is mapped to the code point of the same value, which UTF-8 writes in two
    // bytes.
    EXPECT_EQ(platform::cp1252ToUtf8("\x81"), "\xC2\x81");     // undefined byte keeps its value
    EXPECT_TRUE(platform::equalsIgnoreCase("Helvetica", "hELVETICA"));
    // The trailing space makes the lengths differ, so the comparison fails even though case is
    // ignored.
    EXPECT_FALSE(platform::equalsIgnoreCase("Arial", "Arial "));
}

TEST(Text, StrayBytesAreShownAsHexAndValidUtf8StaysAsItIs)
{
    // The NUL row is built with an explicit length of 6, since a plain literal would end at the
    // NUL.
    const struct {
        std::string text;
        bool valid;
        std::string shown;
    } cases[] = {
        {"plain", true, "plain"},
        {"Pr\xC3\xA9sentation", true, "Pr\xC3\xA9sentation"},
        {"\xE2\x82\xAC and \xF0\x9F\x8E\xAC", true, "\xE2\x82\xAC and \xF0\x9F\x8E\xAC"},
        {"Pr\xE9sentation", false, "Pr\\xE9sentation"},
        {"\xC3", false, "\\xC3"},                            // cut short
        {"\xC0\xAF", false, "\\xC0\\xAF"},                   // an overlong slash
        {"\xED\xA0\x80", false, "\\xED\\xA0\\x80"},          // a surrogate
        {"\xF4\x90\x80\x80", false, "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {std::string("nul\0in", 6), true, std::string("nul\0in", 6)},
    };
    // For every row, the escaped text must itself be valid UTF-8, while valid input, the NUL
    // included, comes back unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::isValidUtf8(c.text), c.valid) << c.shown;
        EXPECT_EQ(platform::escapeStrayBytes(c.text), c.shown);
        EXPECT_TRUE(platform::isValidUtf8(platform::escapeStrayBytes(c.text)));
    }
}

TEST(Text, Utf8BecomesWindows1252AndBackWhereTheCodePageHasTheCharacter)
{
    // Every byte of the code page makes the round trip, the undefined ones included.
    for (int byte = 1; byte <= 0xFF; ++byte) {
        // The loop starts at 1, so the NUL byte is left out of the round trip.
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(platform::utf8ToCp1252(platform::cp1252ToUtf8(one)), one) << byte;
    }
    // Characters outside the code page become one "?" each, however many bytes they take. In an
    // invalid sequence, each byte becomes a "?", as the overlong and surrogate rows show.
    const struct {
        std::string utf8;
        std::string cp1252;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC"
         "5",
         "caf\xE9 \x80"
         "5"},
        {"\xE2\x98\x83 snow", "? snow"}, // a snowman: not in the code page
        {"\xF0\x9F\x98\x80", "?"},       // one character of four bytes is one "?"
        {"cut\xC3", "cut?"},             // half a character
        {"\xC0\xAF", "??"},              // an overlong form is no character
        {"\xED\xA0\x80", "???"},         // nor is a surrogate
        {"\xC2\x80", "?"},               // U+0080 is not the euro sign
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(MessageBoxes, RecordingBackendKeepsBoxesAndAnswersFromItsQueue)
{
    platform::RecordingMessageBoxes rec;
    platform::ScopedMessageBoxBackend scope(rec);
    // Only one answer is queued: the first box takes Cancel, and the second, with default buttons,
    // gets Ok.
    rec.answers = {platform::MbResult::Cancel};
    platform::MessageBoxStyle question{platform::MbIcon::Question, platform::MbButtons::OkCancel, true, true};
    EXPECT_EQ(platform::messageBox("Proceed?", "Warning", question), platform::MbResult::Cancel);
    EXPECT_EQ(platform::messageBox("Done", "Info"), platform::MbResult::Ok);
    ASSERT_EQ(rec.shown.size(), 2u);
    EXPECT_EQ(rec.shown[0].caption, "Warning");
    EXPECT_TRUE(rec.shown[0].style.taskModal);
    EXPECT_EQ(rec.shown[1].text, "Done");
}

TEST(MessageBoxes, ConsoleBackendPrintsCaptionTextAndTheAnswerTaken)
{
    platform::ConsoleMessageBoxes console;
    platform::ScopedMessageBoxBackend scope(console);
    testing::internal::CaptureStderr();
    // With OkCancel, the console backend takes OK and says so, and the blank line between
    // paragraphs collapses into a single space.
    auto r = platform::messageBox("Line one\n\nline two", "Caption",
                                  {platform::MbIcon::Warning, platform::MbButtons::OkCancel});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, platform::MbResult::Ok);
    // One line: the box's paragraphs joined; the answer taken is said.
    EXPECT_EQ(err, "vemo2swf: note: Caption: Line one line two (answered OK)\n");
    testing::internal::CaptureStderr();
    // With the same Warning icon but default buttons, the box prints as a warning with no answer,
    // whereas the OkCancel box above printed a note.
    platform::messageBox("Done", "Caption", {platform::MbIcon::Warning});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vemo2swf: warning: Caption: Done\n");
}

TEST(MessageBoxes, DesignTextIsConvertedAndFileNamesArePrintedAsTheirBytes)
{
    platform::ConsoleMessageBoxes console;
    platform::ScopedMessageBoxBackend scope(console);
    struct Case {
        platform::MbEncoding encoding;
        const char* text;
        const char* caption;
        const char* printed;
    };
    // The encoding decides whether text and caption are converted from Windows-1252 or printed as
    // their bytes.
    const Case cases[] = {
        // A design's text is Windows-1252: "Ärger" becomes UTF-8.
        {platform::MbEncoding::Windows1252, "\xC4rger", "Men\xFC",
         "vemo2swf: warning: Men\xC3\xBC: \xC3\x84rger\n"},
        // A file name the user gave is UTF-8 already: "Präsentation.vmd" is printed unchanged.
        {platform::MbEncoding::Utf8, "The file could not be opened: No such file or directory.",
         "Pr\xC3\xA4sentation.vmd",
         "vemo2swf: warning: Pr\xC3\xA4sentation.vmd: The file could not be opened: No such file or "
         "directory.\n"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure in this iteration with the line that was expected.
        SCOPED_TRACE(c.printed);
        platform::MessageBoxStyle style;
        style.encoding = c.encoding;
        testing::internal::CaptureStderr();
        platform::messageBox(c.text, c.caption, style);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    }
}

TEST(AssertDeathTest, StopsWithTheStandardMessage)
{
    // VEMO_ASSERT_AT is given the condition text, file and line explicitly, and the message must
    // follow the standard assert format.
    EXPECT_DEATH(VEMO_ASSERT_AT(1 + 1 == 3, "styleArraysFinished", "FDTShapes", 615),
                 "Assertion failed: styleArraysFinished, file FDTShapes, line 615");
    int foregroundLayer = 1;
    // VEMO_ASSERT prints the expression's own text and fills in the line itself, so the pattern
    // accepts any line number.
    EXPECT_DEATH(VEMO_ASSERT(foregroundLayer == 0, "model/Scene"),
                 "Assertion failed: foregroundLayer == 0, file model/Scene, line [0-9]+");
}

} // namespace
