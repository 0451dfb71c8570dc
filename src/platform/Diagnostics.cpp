/*
 * Formats every console message and routes the reporting calls through the current sink, falling
 * back to the console singleton. The console tracks whether a progress line is open, ends or
 * erases it before printing and clears the flag, so the progress drawer must set it again after
 * redrawing. CollectedDiagnostics installs itself as the sink when constructed and forwards to the
 * sink before it, so collectors must end in the reverse order of their creation.
 */
#include "platform/Diagnostics.h"

#include "platform/Printable.h"

#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

// The program's name, before every line it prints.
constexpr std::string_view kProgramPrefix = "vemo2swf: ";
constexpr const char* kHelpHint = "Try 'vemo2swf --help'.";

DiagnosticSink* currentSink = nullptr; // null: the console
OpenLine consoleLineOpen = OpenLine::None;

// Written in one piece, so that a line is never split by other output.
void write(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// One message as one line: a line feed at its end is the line's own, any other is shown escaped.
std::string messageLine(std::string_view label, std::string_view text)
{
    // All trailing line feeds are dropped: "wrote x" followed by two line feeds prints as
    // "vemo2swf: wrote x" and a single line feed.
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    std::string line(kProgramPrefix);
    line += label;
    line += printable(text);
    line += '\n';
    return line;
}

} // namespace

ConsoleDiagnostics& consoleDiagnostics()
{
    static ConsoleDiagnostics console;
    return console;
}

bool showsProgress(int fileDescriptor)
{
    // Progress is drawn only when the descriptor is a terminal and -q is off; a pipe or file gets
    // none.
    return ::isatty(fileDescriptor) != 0 && !consoleDiagnostics().quiet();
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

void error(const std::string& text)
{
    diagnosticSink().report(DiagnosticKind::Error, text);
}

void done(const std::string& text)
{
    diagnosticSink().report(DiagnosticKind::Done, text);
}

void usageError(const std::string& text)
{
    diagnosticSink().report(DiagnosticKind::Usage, text);
}

void announce(const std::string& text)
{
    write(stdout, messageLine("", text));
}

void dataLine(const std::string& line)
{
    write(stdout, line + '\n');
}

std::string consoleLine(std::string_view text)
{
    std::string line(kProgramPrefix);
    return line + printable(text);
}

std::string_view programPrefix()
{
    return kProgramPrefix;
}

std::string helpHint()
{
    return kHelpHint;
}

void setOpenConsoleLine(OpenLine line)
{
    consoleLineOpen = line;
}

bool openConsoleLine()
{
    return consoleLineOpen != OpenLine::None;
}

void ConsoleDiagnostics::report(DiagnosticKind kind, const std::string& text)
{
    if (quiet_ && (kind == DiagnosticKind::Note || kind == DiagnosticKind::Done))
        return;
    std::string line;
    if (consoleLineOpen == OpenLine::End)
        line = "\n";
    else if (consoleLineOpen == OpenLine::Erase)
        line = "\r\x1b[K";
    consoleLineOpen = OpenLine::None;
    switch (kind) {
    case DiagnosticKind::Note:
        line += messageLine("note: ", text);
        break;
    case DiagnosticKind::Warning:
        line += messageLine("warning: ", text);
        break;
    case DiagnosticKind::Error:
    case DiagnosticKind::Done:
        line += messageLine("", text);
        break;
    case DiagnosticKind::Usage:
        line += messageLine("", text) + kHelpHint + "\n";
        break;
    }
    write(stderr, line);
}

CollectedDiagnostics::CollectedDiagnostics() : previous_(&diagnosticSink())
{
    setDiagnosticSink(this);
}

CollectedDiagnostics::~CollectedDiagnostics()
{
    // When the previous sink was the console singleton, null is restored instead, so the sink
    // returns to the default rather than being pinned to the console.
    setDiagnosticSink(previous_ == &consoleDiagnostics() ? nullptr : previous_);
}

void CollectedDiagnostics::report(DiagnosticKind kind, const std::string& text)
{
    if (kind == DiagnosticKind::Warning)
        warnings_.push_back(text);
    else if (kind == DiagnosticKind::Note)
        notes_.push_back(text);
    // Every kind, kept or not, is passed on, so collecting never silences the sink beneath.
    previous_->report(kind, text);
}

} // namespace platform
