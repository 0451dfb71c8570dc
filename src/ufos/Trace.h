// The object stream's debug trace: "ufosread.txt" and "ufoswrite.txt", behind a switch that is off.
#pragma once

#include <string>
#include <string_view>

namespace ufos {
class Pobject;
}

namespace ufos::trace {

bool enabled();
void setEnabled(bool on);

// Appends one line, indented by two spaces per nesting level, to the trace file.
void appendReadLine(std::string_view text);
void appendWriteLine(std::string_view text);

// The same for the line that `text()` makes: it is made only when tracing is on, so that a stream
// read with tracing off builds no strings.
template <typename Text>
void readLine(Text&& text)
{
    if (enabled())
        appendReadLine(text());
}
template <typename Text>
void writeLine(Text&& text)
{
    if (enabled())
        appendWriteLine(text());
}

void enterRead();
void leaveRead();
void enterWrite();
void leaveWrite();

// The lines of one object's fields, one level deeper for as long as it lives, however the reading
// or writing ends.
class ReadNesting {
public:
    ReadNesting() { enterRead(); }
    ~ReadNesting() { leaveRead(); }
    ReadNesting(const ReadNesting&) = delete;
    ReadNesting& operator=(const ReadNesting&) = delete;
};
class WriteNesting {
public:
    WriteNesting() { enterWrite(); }
    ~WriteNesting() { leaveWrite(); }
    WriteNesting(const WriteNesting&) = delete;
    WriteNesting& operator=(const WriteNesting&) = delete;
};

// The object's run-time class name, without its namespace (demangled on every call: only for the
// lines above).
std::string className(const Pobject& object);

} // namespace ufos::trace
