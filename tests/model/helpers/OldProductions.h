// Whole productions in the layouts of older files, written by hand (fuzzing seeds and tests).
#pragma once

#include "Streams.h"

namespace modeltest {

// A version-49 design file: 32-bit sizes, events with their type inside, legacy script lists.
Bytes oldDesignV49();
// A version-54 player file: Java font names, lines with line breaks, no studio fields.
Bytes oldPlayerV54();

} // namespace modeltest
