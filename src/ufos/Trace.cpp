/*
 * Appends indented trace lines to two files, one for reading and one for writing, each with its
 * own nesting level; nothing is written unless the process-wide switch is on.
 */
#include "ufos/Trace.h"

#include "ufos/Pobject.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace ufos::trace {

namespace {
bool traceOn = false;
int readLevel = 0;
int writeLevel = 0;

void appendLine(const char* file, int level, std::string_view text)
{
    if (!traceOn)
        return;
    // The file is opened and closed for every line, so each line is flushed to the file as soon as
    // it is appended.
    std::FILE* f = std::fopen(file, "a");
    if (!f)
        return;
    for (int i = 0; i < level; ++i)
        std::fputs("  ", f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputs("\n", f);
    std::fclose(f);
}
} // namespace

bool enabled()
{
    return traceOn;
}

void setEnabled(bool on)
{
    traceOn = on;
}

void appendReadLine(std::string_view text)
{
    appendLine("ufosread.txt", readLevel, text);
}

void appendWriteLine(std::string_view text)
{
    appendLine("ufoswrite.txt", writeLevel, text);
}

void enterRead()
{
    ++readLevel;
}
void leaveRead()
{
    --readLevel;
}
void enterWrite()
{
    ++writeLevel;
}
void leaveWrite()
{
    --writeLevel;
}

std::string className(const Pobject& object)
{
    int status = 0;
    const char* mangled = typeid(object).name();
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Keeps only what follows the last "::", so "undo::ChangeGroup" becomes "ChangeGroup"; a
    // failed demangle falls back to the raw name.
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace ufos::trace
