// The object stream's debug trace: "ufosread.txt" and "ufoswrite.txt", behind a switch that is off.
#pragma once

#include <string>

namespace ufos {
class Pobject;
}

namespace ufos::trace {

bool enabled();
void setEnabled(bool on);

// One line, indented by two spaces per nesting level, appended to the trace file.
void readLine(const std::string& text);
void writeLine(const std::string& text);
void enterRead();
void leaveRead();
void enterWrite();
void leaveWrite();

// The object's run-time class name, without its namespace.
std::string className(const Pobject& object);

} // namespace ufos::trace
