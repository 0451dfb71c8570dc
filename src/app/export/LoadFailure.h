// A load's result as the command line says it: why a design or player file did not load, in one
// sentence; what loading repaired, as warnings; an older format, as a note.
#pragma once

#include "model/LoadResult.h"

#include <string>

namespace app {

// The reason, for "cannot export 'show.vmd': <reason>". For a file that could not be opened, the
// system's reason as the loader met it ("No such file or directory", "Permission denied", "Is a
// directory", "it is a FIFO, not a regular file").
std::string loadFailureText(const model::LoadFailure& failure);

// After a load that succeeded: a note when the file is of an older format (it is exported as it is;
// nothing is converted or saved), then each notice as a warning, each text once with the number of
// times it was told. `source` is the design as the user gave it.
void reportLoaded(const model::LoadedDesign& loaded, const std::string& source);

} // namespace app
