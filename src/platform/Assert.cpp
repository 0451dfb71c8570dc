#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void assertionFailed(const char* condition, const char* source, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, source, line);
    std::fflush(stderr);
    std::abort();
}

void internalError(const char* message, const char* source)
{
    std::fprintf(stderr, "vemo2swf: internal error: %s (%s)\n", message, source);
    std::fflush(stderr);
}

} // namespace platform
