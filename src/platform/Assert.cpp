/*
 * Reports a failed assertion and aborts; an internal error instead goes through the current
 * diagnostic sink as an error and does not stop the program.
 */
#include "platform/Assert.h"

#include "platform/Diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

void assertionFailed(const char* condition, const char* source, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, source, line);
    std::fflush(stderr);
    std::abort();
}

void internalError(const char* message, const char* source)
{
    error(std::string("internal error: ") + message + " (" + source + ")");
}

} // namespace platform
