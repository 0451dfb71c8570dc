#include "graphics/GifDiagnostics.h"
#include "platform/Diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace graphics {

void gifMessage(const char* format, ...)
{
    // Formatted first and written in one piece, so a line is never split by other output.
    char text[512];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string line = std::string("gifread: ") + text;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    platform::warning(line);
}

} // namespace graphics
