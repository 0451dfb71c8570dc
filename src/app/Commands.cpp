/*
 * Defines the whole command line as two constant tables, kOptions and kModes, and hands them out
 * as spans. entry() passes commandOptions() and commandModes() to parseCommandLine, which checks
 * each token against these entries, and usage() passes the same arrays to usageText, so the parser
 * and the --help text read one set of entries. A parsed Command then reaches its mode's run
 * pointer: a function declared in app/Modes.h for most modes, and one of the two local functions
 * here for --help and --version.
 */
#include "app/Commands.h"

#include "app/Modes.h"
#include "platform/ExitStatus.h"
#include "platform/Program.h"

#include <cstdint>
#include <cstdio>

namespace app {

namespace {

// Declared ahead of kModes because its --help and --version entries take these functions'
// addresses as their run pointers before the definitions below. Without the declarations the table
// would not compile. Like the tables, they sit in the unnamed namespace, so nothing outside this
// file names them; runCommand reaches them only through a mode's run pointer.
int runHelp(const Command&);
// Ignores its Command: the --version entry keeps the default of 0 to 0 operands, so any argument
// after it is already a problem the parser reports, and entry() stops before running the mode.
int runVersion(const Command&);

// Every option of the command line; a new one is one more entry here (and its name in Commands.h).
constexpr OptionSpec kOptions[] = {
    {.name = option::kQuiet,
     .shortName = "-q",
     .value = ValueType::flag(),
     .description = "print only warnings and errors: no notes, no progress line, no line that says what "
                    "was written"},
    {.name = option::kHtml,
     .value = ValueType::flag(),
     .modes = "-e --batch --merge-reports",
     .description = "also write NAME.html beside each movie, a page that plays it, and the player folder "
                    "in the output's top folder (a batch also gets index.html); not with DEST '-'"},
    {.name = option::kOutput,
     .shortName = "-o",
     .value = ValueType::path("OUT"),
     .modes = "--batch --merge-reports --render --poster --thumbnail --video --preview",
     .description = "the folder the movies of the SOURCE files and folders go to; with job files, the "
                    "folder their movies must stay in; with --render, --poster and --thumbnail, the PNG "
                    "picture to write; with --video, the .mp4 or .webm video; with --preview, the .gif "
                    "or .webp animation"},
    {.name = option::kJobs,
     .value = ValueType::path("FILE"),
     .modes = "--batch",
     .description = "run the exports of a job file, one a line: -e \"source\" \"destination\"; may be "
                    "given more than once; alone, it makes the command a batch",
     .repeatable = true,
     .impliesMode = mode::kBatch},
    {.name = option::kWorkers,
     .value = ValueType::count("N", 1, kNoLimit),
     .modes = "--batch",
     .description = "run N workers at a time (-j4 works too; default: one per core)"},
    {.name = option::kReport,
     .value = ValueType::path("FILE"),
     .modes = "--batch --merge-reports",
     .description = "write a JSON report of every design"},
    {.name = option::kForce,
     .value = ValueType::flag(),
     .modes = "--batch",
     .description = "also export the designs whose movies are up to date; with --html, also replace an "
                    "index.html or movie page that vemo2swf did not write"},
    {.name = option::kThumbnails,
     .value = ValueType::flag(),
     .modes = "--batch",
     .description = "also draw each movie's poster and a thumbnail, NAME.poster.png and NAME.thumb.png "
                    "beside it; with --html, index.html shows the thumbnails as a gallery and each "
                    "page shows its poster until the player starts"},
    {.name = option::kTimeout,
     .value = ValueType::number("SECONDS", 0, 1e9),
     .modes = "--batch",
     .description = "stop a worker that takes longer on one design (default 600; 0: no limit)"},
    {.name = option::kMemoryLimit,
     .value = ValueType::count("MB", 0, 16777216),
     .modes = "--batch",
     .description = "cap each worker's memory (default: the memory shared among the workers; 0: no limit)"},
    {.name = option::kWorker,
     .value = ValueType::path("PROGRAM"),
     .modes = "--batch",
     .description = "run another build of this program (PROGRAM) as the workers"},
    {.name = option::kShard,
     .value = ValueType::path("K/N"),
     .modes = "--batch",
     .description = "export only this machine's share of the batch, the K-th of N (auto: K and N from a "
                    "Slurm array job; auto/N: K from Slurm or a Kubernetes indexed job)"},
    {.name = option::kPort,
     .value = ValueType::count("N", 0, 65535),
     .modes = "--serve --play",
     .description = "listen on port N (default, and 0: any free port)"},
    {.name = option::kFrame,
     .value = ValueType::count("N", 1, 10'000'000),
     .modes = "--render",
     .description = "draw frame N, counted from 1 in the order a player shows them (default 1)"},
    {.name = option::kAt,
     .value = ValueType::number("MS", 0, 1e12),
     .modes = "--render",
     .description = "draw the frame on screen MS milliseconds after the movie starts"},
    {.name = option::kSize,
     .value = ValueType::size("WxH", 1, 16384),
     .modes = "--render --poster --thumbnail --video --preview",
     .description = "a picture of W x H pixels, the stage scaled to fit and centred (default: the stage's "
                    "size)"},
    {.name = option::kScale,
     .value = ValueType::number("S", 0, 64, true),
     .modes = "--render --poster --thumbnail --video --preview",
     .description = "a picture S times the stage's size"},
    {.name = option::kSeconds,
     .value = ValueType::number("S", 0, 86400, true),
     .modes = "--video --preview",
     .description = "end the video after S seconds at most, if the movie has not stopped by then "
                    "(default 60, a preview 5; none with --to)"},
    {.name = option::kFrom,
     .value = ValueType::moment("T", 0, 1e12),
     .modes = "--video --preview",
     .description = "start with the frame on screen T milliseconds into the movie, or with frame N (fN); "
                    "the movie is still played from its start, the frames before T are not drawn"},
    {.name = option::kTo,
     .value = ValueType::moment("T", 0, 1e12),
     .modes = "--video --preview",
     .description = "end before the frame that shows T milliseconds into the movie, or with frame N "
                    "(fN); with it, --seconds has no default"},
    {.name = option::kProgress,
     .value = ValueType::choice("HOW", "line json none"),
     .modes = "--video --preview --render",
     .description = "show the progress as a line on a terminal (line, the default), as one JSON object a "
                    "line on standard output (json: stage, frame, of, seconds; the last is done or "
                    "failed; not with --trace), or not at all (none)"},
    {.name = option::kTransparent,
     .value = ValueType::flag(),
     .modes = "--render --poster --thumbnail --video --preview",
     .description = "leave the movie's background color out: where nothing is drawn, the picture is "
                    "transparent (a PNG with alpha; with --video, VP9 with alpha in a .webm, as .mp4 "
                    "has none; with --preview, a GIF's transparent color or a WebP's alpha)"},
    {.name = option::kClick,
     .value = ValueType::click("X,Y@MS", 0, 86'400'000),
     .modes = "--render --video",
     .description = "click at X,Y (stage pixels from its top left corner) MS milliseconds after the movie "
                    "starts, once the frame on screen then has been shown: the button there is pressed and "
                    "released, and its actions run; the pointer then stays there, so buttons under it show "
                    "their over state; may be given more than once",
     .repeatable = true},
    {.name = option::kTrace,
     .value = ValueType::flag(),
     .modes = "--render",
     .description = "print the text of the movie's Trace actions on standard output as they run, and "
                    "GetURL URL [TARGET] for the pages its GetURL actions would open"},
};

// Every mode of the command line, in the order the usage lists them.
constexpr ModeSpec kModes[] = {
    {.name = mode::kExport,
     .minOperands = 2,
     .maxOperands = 2,
     .operandsText = "-e needs a source and a destination",
     .synopsis = "[-q] [--html] -e SOURCE DEST",
     .description = "export a Vemo design file (.vmd, .vmx) to a Flash movie; a relative DEST is taken "
                    "from SOURCE's folder, and DEST '-' writes the movie to standard output",
     .check = checkExportMode,
     .run = runExportMode},
    {.name = mode::kBatch,
     .minOperands = 0,
     .maxOperands = SIZE_MAX,
     .operandsText = "--batch needs sources and -o OUTDIR, or --jobs FILE",
     .synopsis = "--batch [OPTIONS] SOURCE... -o OUTDIR\n--batch [OPTIONS] --jobs FILE",
     .description = "export every design (.vmd, .vmx) of the SOURCE files and folders (searched "
                    "recursively) into OUTDIR, or those of a job file, in parallel",
     .check = checkBatchMode,
     .run = runBatchMode},
    {.name = mode::kMergeReports,
     .minOperands = 1,
     .maxOperands = SIZE_MAX,
     .operandsText = "--merge-reports needs the reports of a batch's shares",
     .synopsis = "--merge-reports R1.json R2.json ... --report ALL.json [--html -o OUTDIR]",
     .description = "join the reports of a batch's shares (--shard) into the report of the whole batch, "
                    "and with --html its index page",
     .check = checkMergeReportsMode,
     .run = runMergeReportsMode},
    {.name = mode::kBatchWorker,
     .operandsText = "--batch-worker takes no arguments",
     .run = runBatchWorkerMode},
    {.name = mode::kServe,
     .minOperands = 1,
     .maxOperands = 1,
     .operandsText = "--serve needs a folder",
     .synopsis = "--serve DIR [--port N]",
     .description = "serve DIR at http://127.0.0.1:N/ until Ctrl-C",
     .run = runServeMode},
    {.name = mode::kPlay,
     .minOperands = 1,
     .maxOperands = 1,
     .operandsText = "--play needs a design file",
     .synopsis = "--play SOURCE [--port N]",
     .description = "export to a temporary folder, serve its page and open it in the desktop's browser",
     .run = runPlayMode},
    {.name = mode::kRender,
     .minOperands = 1,
     .maxOperands = 1,
     .operandsText = "--render needs one source (a design or an .swf movie)",
     .synopsis = "--render SOURCE -o OUT.png [--frame N | --at MS] [--size WxH | --scale S] [--trace]\n"
                 "--render SOURCE -o OUT.png [OPTIONS] --click X,Y@MS [--click X,Y@MS]...",
     .description = "draw one frame of a design (.vmd, .vmx) or of an .swf movie as a PNG picture, "
                    "played as a player plays it with no mouse, or with the clicks given",
     .check = checkRenderMode,
     .run = runRenderMode},
    {.name = mode::kPoster,
     .minOperands = 1,
     .maxOperands = 1,
     .operandsText = "--poster needs one source (a design or an .swf movie)",
     .synopsis = "--poster SOURCE -o OUT.png [--size WxH | --scale S]",
     .description = "draw the movie's poster as a PNG picture: of its first 10 seconds, the first frame "
                    "where most is on screen (past the opening's fades and entrances)",
     .check = checkPosterMode,
     .run = runPosterMode},
    {.name = mode::kThumbnail,
     .minOperands = 1,
     .maxOperands = 1,
     .operandsText = "--thumbnail needs one source (a design or an .swf movie)",
     .synopsis = "--thumbnail SOURCE -o OUT.png [--size WxH | --scale S]",
     .description = "the poster's frame small: the stage scaled to fit within 160 x 120 pixels",
     .check = checkPosterMode,
     .run = runThumbnailMode},
    {.name = mode::kVideo,
     .minOperands = 1,
     .maxOperands = 1,
     .operandsText = "--video needs one source (a design or an .swf movie)",
     .synopsis = "--video SOURCE -o OUT.mp4|OUT.webm [--from T] [--to T] [--seconds S] [OPTIONS]",
     .description = "play the movie from its start until its main timeline stops after the last click "
                    "(or --seconds) and "
                    "encode it as a video: H.264 in .mp4, VP9 in .webm",
     .check = checkVideoMode,
     .run = runVideoMode},
    {.name = mode::kPreview,
     .minOperands = 1,
     .maxOperands = 1,
     .operandsText = "--preview needs one source (a design or an .swf movie)",
     .synopsis = "--preview SOURCE -o OUT.gif|OUT.webp [--from T] [--to T] [--seconds S] [OPTIONS]",
     .description = "a short, small animation of the movie that loops for ever: its first 5 seconds (or "
                    "--from, --to, --seconds) at 10 frames a second, the stage within 160 x 120 pixels, "
                    "as an animated GIF or WebP",
     .check = checkPreviewMode,
     .run = runPreviewMode},
    {.name = mode::kDump,
     .minOperands = 1,
     .maxOperands = 1,
     .operandsText = "--dump needs one file",
     .synopsis = "--dump FILE",
     .description = "print a design or player file as JSON",
     .run = runDumpMode},
    {.name = mode::kHelp,
     .shortName = "-h",
     .operandsText = "--help takes no arguments",
     .synopsis = "-h, --help",
     .description = "print this text",
     .run = runHelp},
    {.name = mode::kVersion,
     .operandsText = "--version takes no arguments",
     .synopsis = "--version",
     .description = "print the version",
     .run = runVersion},
};

// The same holds for --help, so no operands reach it. Its text comes from usage(), built again
// from both tables on each call, so a new option or mode shows up here with no change to this
// function.
int runHelp(const Command&)
{
    // fputs adds no newline, so every line break in the output is one that usageText put in the
    // text.
    std::fputs(usage().c_str(), stdout);
    // Asking for help is a success, exit status 0, unlike a wrong command line, which entry()
    // answers with kExitUsage.
    return platform::kExitSuccess;
}

int runVersion(const Command&)
{
    // One line: the program's name and version as platform/Program.h gives them, with the newline
    // added here.
    std::printf("%s\n", platform::programNameAndVersion().c_str());
    return platform::kExitSuccess;
}

} // namespace

// The options table as a span over the array, so the parser and usageText see its entries. Some
// rules they read from it: -j is that option's full name, one letter, which is why "-j4" parses;
// --scale and --seconds set leastExcluded, so their values must be above 0, up to 64 and 86400;
// --click's top of 86'400'000 ms is 86400 s times 1000, the same span as --seconds' top; --quiet
// is the one entry with no modes, so it goes with every mode; --jobs and --click are the only
// repeatable ones.
std::span<const OptionSpec> commandOptions()
{
    // The span points into an array of static storage, so a caller may keep it for the whole run.
    return kOptions;
}

// The modes table as a span. A maxOperands of SIZE_MAX leaves --batch and --merge-reports with no
// upper bound, and the minimum of 0 for --batch lets a command of only --jobs FILE pass the
// operand count. --batch-worker, --help and --version keep the default of 0 to 0 operands;
// --batch-worker also sets no synopsis or description. --poster and --thumbnail share
// checkPosterMode and differ only in their run function.
std::span<const ModeSpec> commandModes()
{
    return kModes;
}

std::string usage()
{
    // The arrays convert to spans of their full length, the same spans commandOptions() and
    // commandModes() answer, so --help lists exactly what the parser accepts.
    return usageText(kOptions, kModes);
}

} // namespace app
