// The one channel through which the program speaks on the console: every line it prints on standard
// error (and the few on standard output) is made here, so that the program's name before each line,
// the escaping of what a terminal would not show as itself (platform/Printable.h), the hint after a
// wrong command line and what -q leaves out are decided in one place.
//
// Notes and warnings go to a process-wide sink, the console by default, replaceable like the
// message-box backend; one export run collects its own to count them and show them in the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DiagnosticKind {
    Note,    // `vemo2swf: note: ...`: something worth knowing; left out with -q
    Warning, // `vemo2swf: warning: ...`: the work went on, but not quite as asked
    Error,   // `vemo2swf: ...`: the work failed
    Done,    // `vemo2swf: ...`: what was made ("wrote ..."); left out with -q
    Usage,   // `vemo2swf: ...` and the help hint on a line of its own: the command line is wrong
};

// Text in UTF-8, without `vemo2swf: `; one message is one line (a line feed in it is shown as \n).
void note(const std::string& text);
void warning(const std::string& text);
void error(const std::string& text);
void done(const std::string& text);
void usageError(const std::string& text);

// A line on standard output, which a user or a script reads there: the address a server listens at,
// what it is doing. Printed even with -q.
void announce(const std::string& text);
// A line for a program to read on standard output (a record of --progress json), printed as it is,
// without `vemo2swf: `: the caller makes it one line of printable text. Printed even with -q.
void dataLine(const std::string& line);

// `vemo2swf: ` and the text, escaped as printable() escapes it: a line of the program's own, for
// whoever draws one in place (the progress lines).
std::string consoleLine(std::string_view text);

// `vemo2swf: `, the start of every line the program prints (for reading a worker's lines back).
std::string_view programPrefix();

// "Try 'vemo2swf --help'.": the line after a usage error.
std::string helpHint();

class DiagnosticSink {
public:
    virtual ~DiagnosticSink() = default;
    virtual void report(DiagnosticKind kind, const std::string& text) = 0;
};

// Prints each message on standard error as a line of its own (see DiagnosticKind): a progress line
// that is showing is ended or erased first. Quiet drops the notes and the Done lines.
class ConsoleDiagnostics : public DiagnosticSink {
public:
    void report(DiagnosticKind kind, const std::string& text) override;
    void setQuiet(bool quiet) { quiet_ = quiet; }
    bool quiet() const { return quiet_; }

private:
    bool quiet_ = false;
};

// The console sink that stands when no other is installed (quiet is set on it by the command line).
ConsoleDiagnostics& consoleDiagnostics();

// Whether a progress line is drawn on `out`: it is a terminal and the console is not quiet.
bool showsProgress(int fileDescriptor);

// The sink in force; null restores the console. The caller keeps the sink alive.
void setDiagnosticSink(DiagnosticSink* sink);
DiagnosticSink& diagnosticSink();

// A line that is rewritten in place (a progress line) is showing on standard error. Before a
// message, the console ends it (End: it stays, and the message starts on a fresh line) or erases it
// (Erase: its owner draws it again at its next update).
enum class OpenLine { None, End, Erase };
void setOpenConsoleLine(OpenLine line);
inline void setOpenConsoleLine(bool open)
{
    setOpenConsoleLine(open ? OpenLine::End : OpenLine::None);
}
bool openConsoleLine();

// While it lives, keeps the notes and warnings reported and passes each on to the sink that was in
// force before it, which it restores at the end: one export run's diagnostics. Errors and Done lines
// pass on without being kept.
class CollectedDiagnostics : public DiagnosticSink {
public:
    CollectedDiagnostics();
    ~CollectedDiagnostics() override;
    CollectedDiagnostics(const CollectedDiagnostics&) = delete;
    CollectedDiagnostics& operator=(const CollectedDiagnostics&) = delete;

    void report(DiagnosticKind kind, const std::string& text) override;

    const std::vector<std::string>& warnings() const { return warnings_; }
    const std::vector<std::string>& notes() const { return notes_; }

private:
    DiagnosticSink* previous_;
    std::vector<std::string> warnings_;
    std::vector<std::string> notes_;
};

} // namespace platform
