// A load's result as the command line says it: one reason per failure, a note for an older format,
// each repair once as a warning.
#include <gtest/gtest.h>

#include "app/export/LoadFailure.h"
#include "platform/Diagnostics.h"

namespace {

using Kind = model::LoadFailure::Kind;

// Keeps what is reported instead of printing it.
struct Recorded : platform::DiagnosticSink {
    // The constructor installs this object as the sink and the destructor removes it, so reports
    // land here only while it is alive.
    Recorded() { platform::setDiagnosticSink(this); }
    ~Recorded() override { platform::setDiagnosticSink(nullptr); }
    void report(platform::DiagnosticKind kind, const std::string& text) override
    {
        // The kind becomes a text prefix so that a whole line can be compared as one string.
        lines.push_back((kind == platform::DiagnosticKind::Note ? "note: " : "warning: ") + text);
    }
    std::vector<std::string> lines;
};

TEST(LoadFailure, EachKindHasItsReason)
{
    const struct {
        Kind kind;
        bool player;
        const char* reason;
        std::uint16_t version;
        const char* text;
    } cases[] = {
        {Kind::CannotOpen, false, "No such file or directory", 0, "No such file or directory"},
        {Kind::CannotOpen, false, "it is a FIFO, not a regular file", 0, "it is a FIFO, not a regular file"},
        {Kind::WrongExtension, false, "not a design file (.vmd) or a player file (.vmx)", 0,
         "not a design file (.vmd) or a player file (.vmx)"},
        {Kind::NotDesignFile, false, "", 0, "not a design file (no 0xCAFEDE51 header)"},
        {Kind::NotDesignFile, true, "", 0, "not a player file (no 0xCAFEBEEF header)"},
        {Kind::NewerFormat, false, "", 90, "newer format: version 90, this program reads up to version 81"},
        {Kind::PlayerFileTooNew, true, "", 80,
         "player file of version 80: only player files of version 54 or older load; open the design file "
         "(.vmd) "
         "instead"},
        {Kind::Corrupted, false, "Invalid string length in file", 81,
         "corrupted file (Invalid string length in file)"},
        {Kind::Empty, false, "", 81, "corrupted file (it holds no production)"},
        {Kind::Cancelled, false, "", 80, "loading was cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        model::LoadFailure failure;
        failure.kind = c.kind;
        failure.player = c.player;
        failure.reason = c.reason;
        failure.version = c.version;
        EXPECT_EQ(app::loadFailureText(failure), c.text);
    }
}

TEST(LoadFailure, AnOlderFormatIsANoteAndEachRepairAWarningOnce)
{
    const struct {
        std::uint16_t version;
        bool player;
        std::vector<platform::Notice> notices;
        std::vector<std::string> lines;
    } cases[] = {
        {81, false, {}, {}},
        {80, false, {}, {"note: 'my show.vmd' is an older design file (format 80); exporting it as it is"}},
        {54, true, {}, {"note: 'my show.vmd' is an older player file (format 54); exporting it as it is"}},
        // The same repair for three objects is said once, with the count; design texts are
        // Windows-1252 and come out as UTF-8, their paragraphs on one line.
        {81,
         false,
         {{"A null script.\n\nCorrected.", "Warning"},
          {"Caf\xE9", "Fonts"},
          {"A null script.\n\nCorrected.", "Warning"},
          {"A null script.\n\nCorrected.", "Warning"}},
         {"warning: Warning: A null script. Corrected. (3 times)", "warning: Fonts: Caf\xC3\xA9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // A fresh Recorded for each case keeps the lines of earlier cases out of the comparison.
        Recorded recorded;
        model::LoadedDesign loaded;
        loaded.version = c.version;
        loaded.player = c.player;
        loaded.notices = c.notices;
        // Identical notices are merged into one warning with a count, in the order they first
        // appear. Each warning is prefixed by its title, and its text is turned from Windows-1252
        // into UTF-8 with its paragraphs joined onto one line.
        app::reportLoaded(loaded, "my show.vmd");
        EXPECT_EQ(recorded.lines, c.lines);
    }
}

} // namespace
