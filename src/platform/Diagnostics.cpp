#include "platform/Diagnostics.h"

#include <cstdio>

namespace platform {

namespace {
DiagnosticSink* currentSink = nullptr; // null: the console
bool consoleLineOpen = false;
} // namespace

ConsoleDiagnostics& consoleDiagnostics()
{
    static ConsoleDiagnostics console;
    return console;
}

void setDiagnosticSink(DiagnosticSink* sink)
{
    currentSink = sink;
}

DiagnosticSink& diagnosticSink()
{
    return currentSink ? *currentSink : consoleDiagnostics();
}

void note(const std::string& text)
{
    diagnosticSink().report(DiagnosticKind::Note, text);
}

void warning(const std::string& text)
{
    diagnosticSink().report(DiagnosticKind::Warning, text);
}

void setOpenConsoleLine(bool open)
{
    consoleLineOpen = open;
}

bool openConsoleLine()
{
    return consoleLineOpen;
}

void ConsoleDiagnostics::report(DiagnosticKind kind, const std::string& text)
{
    if (kind == DiagnosticKind::Note && quiet_)
        return;
    // Formatted first and written in one piece, so that a line is never split by other output.
    std::string line = consoleLineOpen ? "\n" : "";
    consoleLineOpen = false;
    line += kind == DiagnosticKind::Note ? "vemo2swf: note: " : "vemo2swf: warning: ";
    line += text;
    if (line.back() != '\n')
        line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

CollectedDiagnostics::CollectedDiagnostics() : previous_(&diagnosticSink())
{
    setDiagnosticSink(this);
}

CollectedDiagnostics::~CollectedDiagnostics()
{
    setDiagnosticSink(previous_ == &consoleDiagnostics() ? nullptr : previous_);
}

void CollectedDiagnostics::report(DiagnosticKind kind, const std::string& text)
{
    (kind == DiagnosticKind::Warning ? warnings_ : notes_).push_back(text);
    previous_->report(kind, text);
}

} // namespace platform
