// One design exported as `vemo2swf -e SOURCE DEST` exports it: a production manager of its own, the
// load's result told as notes and warnings, the movie written by the export run, and one
// sentence that says why when it failed. The command line and the batch's workers both export
// through here, so that a batch writes the very movie a single export writes.
#pragma once

#include "app/export/ExportRun.h"

#include <string>

namespace app {

struct SingleExport {
    ExportReport report;      // what was made; report.written is false when the export failed
    std::string failure;      // "cannot export 'SOURCE': REASON" (without the program's name; the
                              // source quoted as every message quotes names); "" when written
    bool outOfMemory = false; // an allocation failed during the export (the failure says so too)
};

// Exports source to destination (a relative destination is taken from the design's folder, "-" is
// standard output). Notes and warnings go to the diagnostic sink in force as they happen; the
// report's warnings are those of this export.
SingleExport exportDesign(const std::string& source, const std::string& destination);

} // namespace app
