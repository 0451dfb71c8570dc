#include "app/batch/ReportMerge.h"

#include "app/batch/BatchIndex.h"
#include "app/batch/BatchProgress.h"
#include "app/web/HtmlCommand.h"
#include "app/web/HtmlFiles.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/FileNames.h"
#include "platform/Text.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace app {

namespace fs = std::filesystem;

namespace {

struct MergeOptions {
    std::vector<fs::path> reports;
    std::optional<fs::path> report;
    std::optional<fs::path> outputFolder;
    bool quiet = false;
    bool html = false;
};

class MergeUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

MergeOptions parseMergeOptions(const std::vector<std::string>& args)
{
    MergeOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw MergeUsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--report")
            o.report = value();
        else if (a == "-o" || a == "--output")
            o.outputFolder = value();
        else if (a == "-q" || a == "--quiet")
            o.quiet = true;
        else if (a == "--html")
            o.html = true;
        else if (a.size() > 1 && a[0] == '-')
            throw MergeUsageError("unknown option of --merge-reports '" + a + "'");
        else
            o.reports.emplace_back(a);
    }
    if (o.reports.empty())
        throw MergeUsageError("--merge-reports needs the reports of the shares (R1.json R2.json ...)");
    if (!o.report)
        throw MergeUsageError("--merge-reports needs --report FILE for the joined report");
    return o;
}

// Movies whose paths differ only in letter case, the first of each name first.
std::vector<CaseCollision> caseCollisions(const std::vector<BatchEntry>& designs)
{
    std::vector<CaseCollision> found;
    std::unordered_map<std::string, const std::string*> firstByFolded;
    std::set<std::string> seen;
    for (const BatchEntry& e : designs) {
        if (!seen.insert(e.destination).second)
            continue;
        const auto [it, isNew] = firstByFolded.emplace(platform::toLowerAscii(e.destination), &e.destination);
        if (!isNew)
            found.push_back({*it->second, e.destination});
    }
    return found;
}

} // namespace

BatchOutcome mergeReports(const std::vector<BatchOutcome>& shares, std::vector<std::string>& warnings)
{
    if (shares.empty())
        throw std::runtime_error("no reports to merge");
    std::map<int, const BatchOutcome*> byIndex;
    int count = 0;
    for (const BatchOutcome& share : shares) {
        if (!share.tail.shard)
            throw std::runtime_error("a report is not one of a share (a batch run with --shard K/N)");
        const ShardReport& s = *share.tail.shard;
        if (count != 0 && s.shard.count != count)
            throw std::runtime_error("the reports are of different splits: " + std::to_string(count) +
                                     " and " + std::to_string(s.shard.count) + " shares");
        count = s.shard.count;
        if (!byIndex.emplace(s.shard.index, &share).second)
            throw std::runtime_error("the share " + s.shard.text() + " is given twice");
    }
    std::string missing;
    for (int k = 1; k <= count; ++k)
        if (byIndex.count(k) == 0)
            missing += (missing.empty() ? "" : ", ") + Shard{k, count}.text();
    if (!missing.empty())
        throw std::runtime_error("the report of the share" +
                                 std::string(missing.find(',') == std::string::npos ? " " : "s ") + missing +
                                 (missing.find(',') == std::string::npos ? " is" : " are") + " missing");

    BatchOutcome merged;
    const ShardReport& first = *byIndex.begin()->second->tail.shard;
    for (const auto& [k, share] : byIndex) {
        const ShardReport& s = *share->tail.shard;
        if (s.plan != first.plan || s.designs != first.designs)
            warnings.push_back("the shares " + first.shard.text() + " and " + s.shard.text() +
                               " planned different batches (" + std::to_string(first.designs) + " and " +
                               std::to_string(s.designs) +
                               " designs): did the archive or the command change between them?");
        merged.designs.insert(merged.designs.end(), share->designs.begin(), share->designs.end());
        for (const JobLineProblem& p : share->tail.badJobLines)
            if (std::find(merged.tail.badJobLines.begin(), merged.tail.badJobLines.end(), p) ==
                merged.tail.badJobLines.end())
                merged.tail.badJobLines.push_back(p);
        merged.tail.interrupted = merged.tail.interrupted || share->tail.interrupted;
        merged.tail.seconds = std::max(merged.tail.seconds, share->tail.seconds);
    }
    std::stable_sort(merged.designs.begin(), merged.designs.end(),
                     [](const BatchEntry& a, const BatchEntry& b) { return a.position < b.position; });
    merged.tail.counts = countStatuses(merged.designs);
    merged.tail.caseCollisions = caseCollisions(merged.designs);
    merged.tail.mergedShards = count;
    return merged;
}

int runMergeReports(const std::vector<std::string>& args, bool html)
{
    MergeOptions options;
    try {
        options = parseMergeOptions(args);
        html = html || options.html;
        if (html && !options.outputFolder)
            throw MergeUsageError("--html needs the batch's output folder (-o OUTDIR) for its pages");
    } catch (const MergeUsageError& e) {
        std::fprintf(stderr, "vemo2swf: %s\nTry 'vemo2swf --help'.\n", terminalSafe(e.what()).c_str());
        return platform::kExitUsage;
    }
    BatchOutcome merged;
    try {
        if (platform::isDesignFileName(options.report->string()))
            throw std::runtime_error("the report '" + options.report->string() +
                                     "' would be written over a design file");
        std::vector<BatchOutcome> shares;
        for (const fs::path& r : options.reports)
            shares.push_back(readReport(r));
        std::vector<std::string> warnings;
        merged = mergeReports(shares, warnings);
        for (const std::string& w : warnings)
            std::fprintf(stderr, "vemo2swf: warning: %s\n", terminalSafe(w).c_str());
        writeReport(merged, *options.report);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemo2swf: cannot merge the reports: %s\n", terminalSafe(e.what()).c_str());
        return platform::kExitFailure;
    }
    int status = batchSucceeded(merged.tail) ? platform::kExitSuccess : platform::kExitFailure;
    if (status != 0 || !(options.quiet || platform::consoleDiagnostics().quiet()))
        std::fputs(summaryText(merged.tail).c_str(), stderr);
    if (html) {
        try {
            fs::create_directories(*options.outputFolder);
            writeReport(merged, *options.outputFolder / "index.json");
            std::vector<IndexEntry> index;
            for (const BatchEntry& d : merged.designs)
                index.push_back(indexEntry(d));
            if (writeHtmlForBatch(index, *options.outputFolder, bundledPlayerDir()) != 0)
                status = platform::kExitFailure;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vemo2swf: cannot write the pages: %s\n", terminalSafe(e.what()).c_str());
            status = platform::kExitFailure;
        }
    }
    return status;
}

} // namespace app
