// What each mode of the command line runs, and what it checks beyond the tables (options that need
// each other). Each answers the exit status (platform/ExitStatus.h) or what is wrong.
#pragma once

#include "app/CommandLine.h"

#include <string>

namespace app {

int runExportMode(const Command& command);
std::string checkExportMode(const Command& command);
int runDumpMode(const Command& command);

int runBatchMode(const Command& command);
std::string checkBatchMode(const Command& command);
int runMergeReportsMode(const Command& command);
std::string checkMergeReportsMode(const Command& command);
int runBatchWorkerMode(const Command& command);

int runRenderMode(const Command& command);
std::string checkRenderMode(const Command& command);
int runPosterMode(const Command& command);
int runThumbnailMode(const Command& command);
std::string checkPosterMode(const Command& command);
int runVideoMode(const Command& command);
std::string checkVideoMode(const Command& command);
int runPreviewMode(const Command& command);
std::string checkPreviewMode(const Command& command);

int runServeMode(const Command& command);
int runPlayMode(const Command& command);

// No mode: the exporter window.
int runWindowMode();

} // namespace app
