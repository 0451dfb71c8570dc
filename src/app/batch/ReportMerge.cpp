/*
 * Joins the reports of a batch's shares into one report and writes it, with pages on request.
 * mergeReports checks that the reports form one complete split and walks them in share order. It
 * concatenates their designs and sorts them back into the batch's positions, then recomputes the
 * counts and the case collisions over the whole. runMergeReports reads the reports, calls it and
 * writes the result, then prints the summary; with --html it also writes index.json and the pages
 * into the output folder.
 */
#include "app/batch/ReportMerge.h"

#include "app/batch/BatchIndex.h"
#include "app/web/HtmlCommand.h"
#include "app/web/HtmlFiles.h"
#include "app/web/HtmlIndex.h"
#include "platform/Diagnostics.h"
#include "platform/ExitStatus.h"
#include "platform/FileNames.h"
#include "platform/Printable.h"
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

// Movies whose paths differ only in letter case, the first of each name first.
std::vector<CaseCollision> caseCollisions(const std::vector<BatchEntry>& designs)
{
    std::vector<CaseCollision> found;
    std::unordered_map<std::string, const std::string*> firstByFolded;
    std::set<std::string> seen;
    // Repeats of the same path are skipped through seen, so two designs writing the same movie are
    // not a collision. firstByFolded points into designs at the first path of each lowercase form,
    // so "A.swf", "a.swf" and "A.SWF" give the pairs (A.swf, a.swf) and (A.swf, A.SWF).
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
    // Ordered by share index, so the merge below follows the shares in index order whatever order
    // the files were given in; a repeated index is refused.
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
    // Example: with three shares and only 1/3 given, missing is "2/3, 3/3", and the comma makes
    // the message plural: "the report of the shares 2/3, 3/3 are missing".
    for (int k = 1; k <= count; ++k)
        if (byIndex.count(k) == 0)
            missing += (missing.empty() ? "" : ", ") + Shard{k, count}.text();
    if (!missing.empty())
        throw std::runtime_error("the report of the share" +
                                 std::string(missing.find(',') == std::string::npos ? " " : "s ") + missing +
                                 (missing.find(',') == std::string::npos ? " is" : " are") + " missing");

    BatchOutcome merged;
    // The share with the lowest index is the one every other share is compared with.
    const ShardReport& first = *byIndex.begin()->second->tail.shard;
    for (const auto& [k, share] : byIndex) {
        const ShardReport& s = *share->tail.shard;
        if (s.plan != first.plan || s.designs != first.designs)
            warnings.push_back("the shares " + first.shard.text() + " and " + s.shard.text() +
                               " planned different batches (" + std::to_string(first.designs) + " and " +
                               std::to_string(s.designs) +
                               " designs): did the archive or the command change between them?");
        merged.designs.insert(merged.designs.end(), share->designs.begin(), share->designs.end());
        // Each share plans the whole batch, so each can report the same job lines; a problem
        // already taken from an earlier share is not added again.
        for (const JobLineProblem& p : share->tail.badJobLines)
            if (std::find(merged.tail.badJobLines.begin(), merged.tail.badJobLines.end(), p) ==
                merged.tail.badJobLines.end())
                merged.tail.badJobLines.push_back(p);
        merged.tail.interrupted = merged.tail.interrupted || share->tail.interrupted;
        // The time is the longest share's, not the sum.
        merged.tail.seconds = std::max(merged.tail.seconds, share->tail.seconds);
    }
    // Stable, so designs with equal positions keep the order of their shares.
    std::stable_sort(merged.designs.begin(), merged.designs.end(),
                     [](const BatchEntry& a, const BatchEntry& b) { return a.position < b.position; });
    // Counts and case collisions are recomputed from the joined designs rather than added up, so
    // collisions between movies of different shares are found too.
    merged.tail.counts = countStatuses(merged.designs);
    merged.tail.caseCollisions = caseCollisions(merged.designs);
    merged.tail.mergedShards = count;
    return merged;
}

int runMergeReports(const MergeOptions& options)
{
    BatchOutcome merged;
    try {
        // Checked before any report is read, so a wrong --report argument writes nothing at all.
        if (platform::isDesignFileName(options.report.string()))
            throw std::runtime_error("the report " + platform::quoted(options.report.string()) +
                                     " would be written over a design file");
        std::vector<BatchOutcome> shares;
        for (const fs::path& r : options.reports)
            shares.push_back(readReport(r));
        std::vector<std::string> warnings;
        merged = mergeReports(shares, warnings);
        for (const std::string& w : warnings)
            platform::warning(w);
        writeReport(merged, options.report);
    } catch (const std::exception& e) {
        platform::error(std::string("cannot merge the reports: ") + e.what());
        return platform::kExitFailure;
    }
    // Reached only when the merged report was written; any failure above returns 1 without a
    // summary.
    int status = batchSucceeded(merged.tail) ? platform::kExitSuccess : platform::kExitFailure;
    for (const std::string& line : summaryLines(merged.tail)) {
        if (status == platform::kExitSuccess)
            platform::done(line);
        else
            platform::error(line);
    }
    if (options.html) {
        try {
            fs::create_directories(*options.outputFolder);
            // Checked before index.json is written, so a folder whose index page may not be
            // replaced gets nothing; a failure here or in the pages makes the status 1 but leaves
            // the merged report in place.
            checkPageReplaceable(*options.outputFolder / kIndexPage, false);
            writeReport(merged, *options.outputFolder / "index.json");
            std::vector<IndexEntry> index;
            for (const BatchEntry& d : merged.designs)
                index.push_back(indexEntry(d));
            if (writeHtmlForBatch(index, *options.outputFolder, bundledPlayerDir()) != 0)
                status = platform::kExitFailure;
        } catch (const std::exception& e) {
            platform::error(std::string("cannot write the pages: ") + e.what());
            status = platform::kExitFailure;
        }
    }
    return status;
}

} // namespace app
