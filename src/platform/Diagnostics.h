// Notes and warnings: the one way the program tells the user about something that did not stop it.
// They go to a process-wide sink, standard error by default, replaceable like the message-box
// backend; one export run collects its own to count them and show them in the window.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class DiagnosticKind { Note, Warning };

// Something the user should know, that did not stop the work. Text in UTF-8, without "vemo2swf: ".
void note(const std::string& text);
void warning(const std::string& text);

class DiagnosticSink {
public:
    virtual ~DiagnosticSink() = default;
    virtual void report(DiagnosticKind kind, const std::string& text) = 0;
};

// Prints "vemo2swf: note: <text>" and "vemo2swf: warning: <text>" on standard error, each on a
// line of its own: a progress line that is showing is ended first. Quiet drops the notes.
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

// The sink in force; null restores the console. The caller keeps the sink alive.
void setDiagnosticSink(DiagnosticSink* sink);
DiagnosticSink& diagnosticSink();

// A line that is rewritten in place (the progress line) is showing on standard error, or ended.
// The console sink starts its lines on a fresh line while one shows.
void setOpenConsoleLine(bool open);
bool openConsoleLine();

// While it lives, keeps the notes and warnings reported and passes each on to the sink that was in
// force before it, which it restores at the end: one export run's diagnostics.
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
