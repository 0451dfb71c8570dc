/*
 * Reads a batch command line into BatchOptions. Arguments are scanned once, left to right, and any
 * bad option or value throws BatchUsageError. The combination of sources, job files and -o is
 * checked only after the whole scan.
 */
#include "app/batch/BatchOptions.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

// Parses the whole of text as a Number no smaller than least; trailing characters, a parse failure
// or a non-finite value all throw.
template <typename Number>
Number number(const std::string& option, const std::string& text, Number least)
{
    Number value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < least ||
        !std::isfinite(double(value)))
        throw BatchUsageError(option + " needs a number of at least " + std::to_string(least) + ", not '" +
                              text + "'");
    return value;
}

} // namespace

BatchOptions parseBatchOptions(const std::vector<std::string>& args)
{
    BatchOptions o;
    size_t i = 0;
    // A leading "--batch" is the command itself, not an option, so it is skipped.
    if (i < args.size() && args[i] == "--batch")
        ++i;
    bool optionsEnded = false;
    // Steps i onto the option's value, so the loop's own ++i then moves past both; an option given
    // last with no value throws.
    const auto value = [&](const std::string& option) -> const std::string& {
        if (i + 1 >= args.size())
            throw BatchUsageError(option + " needs a value");
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Anything not starting with '-', an empty argument, a lone "-", and everything after "--"
        // are sources.
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            o.sources.emplace_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "-o" || a == "--output") {
            if (o.outputFolder)
                throw BatchUsageError("only one output folder (-o) may be given");
            o.outputFolder = value(a);
        } else if (a == "--jobs") {
            o.jobFiles.emplace_back(value(a));
        } else if (a == "--report") {
            o.report = value(a);
        } else if (a == "-j" || (a.starts_with("-j") && a.size() > 2)) {
            o.workers = number<int>("-j", a == "-j" ? value(a) : a.substr(2), 1);
        } else if (a == "--timeout") {
            o.timeoutSeconds = number<double>(a, value(a), 0);
        } else if (a == "--memory-limit") {
            o.memoryLimitMb = number<std::uint64_t>(a, value(a), 0);
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "-q" || a == "--quiet") {
            o.quiet = true;
        } else if (a == "--html") {
            o.html = true;
        } else if (a == "--worker") {
            o.worker = value(a);
        } else {
            throw BatchUsageError("unknown batch option '" + a + "'");
        }
    }
    // Sources require -o, and -o is refused when only job files are given.
    if (o.sources.empty() && o.jobFiles.empty())
        throw BatchUsageError(
            "no designs to export: name SOURCE files or folders with -o OUTDIR, or --jobs FILE");
    if (!o.sources.empty() && !o.outputFolder)
        throw BatchUsageError("the output folder is missing: add -o OUTDIR");
    if (o.sources.empty() && o.outputFolder)
        throw BatchUsageError("-o OUTDIR is for SOURCE files and folders; a job file names its destinations");
    return o;
}

} // namespace app
