// Assertions that stay active in every build. A failed one is a programming error: the standard
// message goes to standard error and the program stops.
#pragma once

namespace platform {

// "Assertion failed: <condition>, file <source>, line <line>", then abort.
[[noreturn]] void assertionFailed(const char* condition, const char* source, int line);

// An internal error that does not stop the program: reported on standard error.
void internalError(const char* message, const char* source);

} // namespace platform

// VEMO_ASSERT(cond, "model/Scene"): the condition's text is the code's own.
#define VEMO_ASSERT(cond, source)                                                                            \
    ((cond) ? static_cast<void>(0) : ::platform::assertionFailed(#cond, source, __LINE__))

// VEMO_ASSERT_MSG(cond, "foregroundLayer == 0", "model/Scene"): with the message text given.
#define VEMO_ASSERT_MSG(cond, text, source)                                                                  \
    ((cond) ? static_cast<void>(0) : ::platform::assertionFailed(text, source, __LINE__))

// VEMO_ASSERT_AT(cond, "styleArraysFinished", "FDTShapes", 615): text and line given.
#define VEMO_ASSERT_AT(cond, text, source, line)                                                             \
    ((cond) ? static_cast<void>(0) : ::platform::assertionFailed(text, source, line))
