/*
 * Turns a batch's outcome into its results: status names, counts per status, the exit decision,
 * the JSON report and the closing summary lines. reportJson and summaryLines both count through
 * countStatuses, so the report's summary and the terminal's agree. writeReport dumps reportJson
 * with two-space indentation and a final newline through platform::replaceFile.
 */
#include "app/batch/BatchReport.h"

#include "platform/ReplaceFile.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace app {

const char* statusName(BatchStatus status)
{
    switch (status) {
    case BatchStatus::Ok:
        return "ok";
    case BatchStatus::Warnings:
        return "warnings";
    case BatchStatus::Failed:
        return "failed";
    case BatchStatus::Timeout:
        return "timeout";
    case BatchStatus::Crashed:
        return "crashed";
    case BatchStatus::Skipped:
        return "skipped";
    }
    // This is reached only for a value outside the enumerators, such as one cast from an integer.
    return "failed";
}

std::array<int, kBatchStatuses.size()> countStatuses(const std::vector<BatchEntry>& designs)
{
    std::array<int, kBatchStatuses.size()> counts{};
    for (const auto& d : designs)
        ++counts[static_cast<size_t>(d.status)];
    return counts;
}

bool batchSucceeded(const BatchOutcome& outcome)
{
    // A job line that was not understood fails the batch even when every design succeeded.
    if (!outcome.badJobLines.empty())
        return false;
    for (const auto& d : outcome.designs) {
        if (d.status != BatchStatus::Ok && d.status != BatchStatus::Warnings &&
            d.status != BatchStatus::Skipped)
            return false;
    }
    return true;
}

namespace {

template <typename T>
nlohmann::ordered_json orNull(const std::optional<T>& value)
{
    // An absent value becomes JSON null rather than a missing key, so every design entry carries
    // the same keys.
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::string seconds(double s)
{
    char text[32];
    // Under a minute shows one decimal, so 12.34 gives "12.3 s". Otherwise it shows whole minutes
    // and seconds, so 125.7 gives "2 min 05 s".
    if (s < 60)
        std::snprintf(text, sizeof text, "%.1f s", s);
    else
        std::snprintf(text, sizeof text, "%d min %02d s", static_cast<int>(s) / 60, static_cast<int>(s) % 60);
    return text;
}

} // namespace

nlohmann::ordered_json reportJson(const BatchOutcome& outcome)
{
    nlohmann::ordered_json designs = nlohmann::ordered_json::array();
    for (const auto& d : outcome.designs) {
        designs.push_back({{"source", d.source},
                           {"destination", d.destination},
                           {"status", statusName(d.status)},
                           {"warnings", d.warnings},
                           {"error", d.error},
                           {"bytes", orNull(d.bytes)},
                           {"scenes", orNull(d.scenes)},
                           {"frames", orNull(d.frames)},
                           {"seconds", d.seconds}});
    }
    // ordered_json keeps keys in insertion order, so the summary lists all six statuses in
    // kBatchStatuses order, zeros included.
    nlohmann::ordered_json summary = nlohmann::ordered_json::object();
    const auto counts = countStatuses(outcome.designs);
    for (const BatchStatus s : kBatchStatuses)
        summary[statusName(s)] = counts[static_cast<size_t>(s)];
    nlohmann::ordered_json report = {{"designs", designs}, {"summary", summary}};
    // The badJobLines key appears only when there are some, and seconds always comes last.
    if (!outcome.badJobLines.empty()) {
        nlohmann::ordered_json bad = nlohmann::ordered_json::array();
        for (const auto& p : outcome.badJobLines)
            bad.push_back({{"file", p.file}, {"line", p.line}, {"error", p.error}});
        report["badJobLines"] = bad;
    }
    report["seconds"] = outcome.seconds;
    return report;
}

std::vector<std::string> summaryLines(const BatchOutcome& outcome)
{
    const auto counts = countStatuses(outcome.designs);
    const auto n = [&](BatchStatus s) { return counts[static_cast<size_t>(s)]; };
    // Timeouts and crashes count as failures and are broken out only when either is nonzero. For
    // example, 6 Ok, 1 Warnings, 1 Failed, 1 Crashed and 1 Skipped give "10 designs: 7 converted
    // (1 with warnings), 2 failed (0 timed out, 1 crashed), 1 skipped as up to date, in ...".
    const int failed = n(BatchStatus::Failed) + n(BatchStatus::Timeout) + n(BatchStatus::Crashed);
    std::string text =
        std::to_string(outcome.designs.size()) + (outcome.designs.size() == 1 ? " design: " : " designs: ") +
        std::to_string(n(BatchStatus::Ok) + n(BatchStatus::Warnings)) + " converted (" +
        std::to_string(n(BatchStatus::Warnings)) + " with warnings), " + std::to_string(failed) + " failed";
    if (n(BatchStatus::Timeout) != 0 || n(BatchStatus::Crashed) != 0)
        text += " (" + std::to_string(n(BatchStatus::Timeout)) + " timed out, " +
                std::to_string(n(BatchStatus::Crashed)) + " crashed)";
    text += ", " + std::to_string(n(BatchStatus::Skipped)) + " skipped as up to date, in " +
            seconds(outcome.seconds);
    std::vector<std::string> lines{text};
    if (!outcome.badJobLines.empty())
        lines.push_back(std::to_string(outcome.badJobLines.size()) +
                        (outcome.badJobLines.size() == 1 ? " job line" : " job lines") + " not understood");
    return lines;
}

void writeReport(const BatchOutcome& outcome, const std::filesystem::path& path)
{
    platform::replaceFile(path.string(), {reportJson(outcome).dump(2), "\n"});
}

} // namespace app
