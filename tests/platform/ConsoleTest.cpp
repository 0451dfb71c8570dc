// What the program prints: names quoted and escaped so that no byte of a name can split a message or
// take over the terminal, lines cut between characters, numbers as a person writes them, and the one
// channel that puts the program's name before every line and leaves out what -q drops.
#include <gtest/gtest.h>

#include "platform/Diagnostics.h"
#include "platform/Printable.h"
#include "support/CaptureOutput.h"

#include <cstdio>

namespace {

TEST(Printable, WhatATerminalWouldNotShowAsItselfIsEscaped)
{
    const struct {
        std::string text;
        std::string printable;
        std::string quoted;
    } cases[] = {
        {"show.vmd", "show.vmd", "'show.vmd'"},
        {"my show.vmd", "my show.vmd", "'my show.vmd'"},
        {"Pr\xC3\xA4sentation.vmd", "Pr\xC3\xA4sentation.vmd", "'Pr\xC3\xA4sentation.vmd'"},
        // A plain name keeps its quotes and backslashes as they are.
        {"it's.vmd", "it's.vmd", "'it's.vmd'"},
        {"images\\pic.gif", "images\\pic.gif", "'images\\pic.gif'"},
        // A terminal escape (a window title, here), a tab, a newline, a carriage return.
        {"evil\x1b]0;PWNED\a.vmd", "evil\\x1B]0;PWNED\\x07.vmd", "'evil\\x1B]0;PWNED\\x07.vmd'"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd", "'a\\tb\\nc\\rd'"},
        {std::string("nul\0byte", 8), "nul\\x00byte", "'nul\\x00byte'"},
        {"del\x7f", "del\\x7F", "'del\\x7F'"},
        // Bytes that are not UTF-8: a Windows-1252 name, a cut character, an overlong slash.
        {"Pr\xE9sentation.vmd", "Pr\\xE9sentation.vmd", "'Pr\\xE9sentation.vmd'"},
        {"cut\xC3", "cut\\xC3", "'cut\\xC3'"},
        {"\xC0\xAF", "\\xC0\\xAF", "'\\xC0\\xAF'"},
        // C1 controls (CSI) and the characters that turn the direction of text.
        {"csi\xC2\x9B"
         "2J",
         "csi\\u009B2J", "'csi\\u009B2J'"},
        {"gpj.\xE2\x80\xAE"
         "exe",
         "gpj.\\u202Eexe", "'gpj.\\u202Eexe'"},
        // Once a name needs escapes, its own backslashes and quotes are escaped too.
        {"it's\ta\\b", "it's\\ta\\b", "'it\\'s\\ta\\\\b'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printable);
        EXPECT_EQ(platform::printable(c.text), c.printable);
        EXPECT_EQ(platform::quoted(c.text), c.quoted);
        // Escaping twice changes nothing: a line made of quoted names is printable already.
        EXPECT_EQ(platform::printable(c.quoted), c.quoted);
    }
}

TEST(Printable, LinesAreCutBetweenCharacters)
{
    const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z"; // a, ä, €, 😀, z
    EXPECT_EQ(platform::characterCount(text), 5u);
    EXPECT_EQ(platform::leadingCharacters(text, 2), "a\xC3\xA4");
    EXPECT_EQ(platform::leadingCharacters(text, 4), "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(platform::trailingCharacters(text, 2), "\xF0\x9F\x98\x80z");
    EXPECT_EQ(platform::trailingCharacters(text, 9), text);
    EXPECT_EQ(platform::leadingCharacters(text, 0), "");
    // A stray byte counts as one character of its own.
    EXPECT_EQ(platform::characterCount("x\xFFy"), 3u);
    EXPECT_EQ(platform::trailingCharacters("x\xFFy", 2), "\xFFy");
}

TEST(Printable, NumbersAsAPersonWritesThem)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"}, {600, "600"}, {2.5, "2.5"}, {0.001, "0.001"}, {1e9, "1000000000"}, {-1, "-1"}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::numberText(c.value), c.text);
}

TEST(Diagnostics, PrintedWithTheProgramsNameCollectedForOneRunAndQuietDropsNotes)
{
    std::string printed;
    testimg::captureStderr(
        [] {
            platform::CollectedDiagnostics run;
            platform::note("a note");
            platform::warning("first");
            // A progress line is showing: the warning starts on a line of its own.
            platform::setOpenConsoleLine(true);
            platform::warning("second");
            EXPECT_FALSE(platform::openConsoleLine());
            EXPECT_EQ(run.warnings(), (std::vector<std::string>{"first", "second"}));
            EXPECT_EQ(run.notes(), std::vector<std::string>{"a note"});
            platform::consoleDiagnostics().setQuiet(true);
            platform::note("not shown");
            platform::warning("always shown");
            platform::consoleDiagnostics().setQuiet(false);
        },
        printed);
    EXPECT_EQ(printed, "vemo2swf: note: a note\n"
                       "vemo2swf: warning: first\n"
                       "\nvemo2swf: warning: second\n"
                       "vemo2swf: warning: always shown\n");
    EXPECT_EQ(&platform::diagnosticSink(), &platform::consoleDiagnostics());
}

TEST(Diagnostics, EveryKindOfLineGoesThroughOneChannel)
{
    const struct {
        bool quiet;
        std::string printed;
    } cases[] = {
        {false, "vemo2swf: note: n\n"
                "vemo2swf: warning: w\n"
                "vemo2swf: cannot export 'a.vmd': broken\n"
                "vemo2swf: wrote 'a.swf'\n"
                "vemo2swf: unknown option '-x'\nTry 'vemo2swf --help'.\n"
                // One message is one line: a line feed inside is shown, not obeyed.
                "vemo2swf: warning: scene 'A\\nB' is long\n"
                // A batch's progress line is erased before a message; it is drawn again later.
                "\r\x1b[Kvemo2swf: failed\n"},
        {true, "vemo2swf: warning: w\n"
               "vemo2swf: cannot export 'a.vmd': broken\n"
               "vemo2swf: unknown option '-x'\nTry 'vemo2swf --help'.\n"
               "vemo2swf: warning: scene 'A\\nB' is long\n"
               "\r\x1b[Kvemo2swf: failed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quiet ? "quiet" : "not quiet");
        std::string printed;
        platform::consoleDiagnostics().setQuiet(c.quiet);
        testimg::captureStderr(
            [] {
                platform::note("n");
                platform::warning("w");
                platform::error("cannot export 'a.vmd': broken");
                platform::done("wrote 'a.swf'");
                platform::usageError("unknown option '-x'");
                platform::warning("scene 'A\nB' is long\n");
                platform::setOpenConsoleLine(platform::OpenLine::Erase);
                platform::error("failed");
            },
            printed);
        platform::consoleDiagnostics().setQuiet(false);
        EXPECT_EQ(printed, c.printed);
    }
    std::string out;
    testimg::captureStdout([] { platform::announce("serving at http://127.0.0.1:8000/"); }, out);
    EXPECT_EQ(out, "vemo2swf: serving at http://127.0.0.1:8000/\n");
    EXPECT_EQ(platform::consoleLine("50% of '\x1b'"), "vemo2swf: 50% of '\\x1B'");
}

} // namespace
