#include "app/batch/BatchReport.h"

#include "platform/Printable.h"
#include "platform/ReplaceFile.h"
#include "platform/Text.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace app {

using ordered_json = nlohmann::ordered_json;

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
    return "failed";
}

std::optional<BatchStatus> statusNamed(const std::string& name)
{
    for (const BatchStatus s : kBatchStatuses)
        if (name == statusName(s))
            return s;
    return std::nullopt;
}

StatusCounts countStatuses(const std::vector<BatchEntry>& designs)
{
    StatusCounts counts{};
    for (const auto& d : designs)
        ++counts[static_cast<size_t>(d.status)];
    return counts;
}

std::size_t failures(const StatusCounts& counts)
{
    return counts[static_cast<size_t>(BatchStatus::Failed)] +
           counts[static_cast<size_t>(BatchStatus::Timeout)] +
           counts[static_cast<size_t>(BatchStatus::Crashed)];
}

bool batchSucceeded(const ReportTail& tail)
{
    return tail.badJobLines.empty() && !tail.interrupted && failures(tail.counts) == 0;
}

namespace {

template <typename T>
ordered_json orNull(const std::optional<T>& value)
{
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

template <typename T>
std::optional<T> optionalOf(const nlohmann::json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    return it->get<T>();
}

// A name's key and, when it is not UTF-8, its bytes beside it.
void putName(ordered_json& entry, const char* key, const std::string& name)
{
    entry[key] = platform::escapeStrayBytes(name);
    if (!platform::isValidUtf8(name))
        entry[std::string(key) + "Bytes"] = percentEncoded(name);
}

std::string nameFrom(const nlohmann::json& entry, const char* key)
{
    if (const auto bytes = entry.find(std::string(key) + "Bytes"); bytes != entry.end() && bytes->is_string())
        if (std::optional<std::string> name = percentDecoded(bytes->get<std::string>()))
            return *name;
    return entry.at(key).get<std::string>();
}

std::vector<std::string> escapedAll(const std::vector<std::string>& texts)
{
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const std::string& t : texts)
        out.push_back(platform::escapeStrayBytes(t));
    return out;
}

std::string seconds(double s)
{
    char text[32];
    if (s < 60)
        std::snprintf(text, sizeof text, "%.1f s", s);
    else
        std::snprintf(text, sizeof text, "%d min %02d s", static_cast<int>(s) / 60, static_cast<int>(s) % 60);
    return text;
}

// value.dump(2) with every line after the first indented by two more spaces, to stand at the
// report's second level.
std::string nested(const ordered_json& value)
{
    std::string text = value.dump(2);
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 3))
        text.insert(at + 1, "  ");
    return text;
}

ordered_json tailJson(const ReportTail& tail)
{
    ordered_json json = ordered_json::object();
    ordered_json summary = ordered_json::object();
    for (const BatchStatus s : kBatchStatuses)
        summary[statusName(s)] = tail.counts[static_cast<size_t>(s)];
    json["summary"] = summary;
    if (!tail.badJobLines.empty()) {
        ordered_json bad = ordered_json::array();
        for (const auto& p : tail.badJobLines)
            bad.push_back({{"file", platform::escapeStrayBytes(p.file)},
                           {"line", p.line},
                           {"error", platform::escapeStrayBytes(p.error)}});
        json["badJobLines"] = bad;
    }
    if (!tail.caseCollisions.empty()) {
        ordered_json pairs = ordered_json::array();
        for (const auto& c : tail.caseCollisions)
            pairs.push_back({platform::escapeStrayBytes(c.first), platform::escapeStrayBytes(c.second)});
        json["caseCollisions"] = pairs;
    }
    json["interrupted"] = tail.interrupted;
    if (tail.shard)
        json["shard"] = {{"index", tail.shard->shard.index},
                         {"count", tail.shard->shard.count},
                         {"designs", tail.shard->designs},
                         {"plan", tail.shard->plan}};
    if (tail.mergedShards)
        json["mergedShards"] = *tail.mergedShards;
    json["seconds"] = tail.seconds;
    return json;
}

// Writes the report: the entry lines given by `lines` (each a compact JSON object), then the tail.
void writeReportText(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& lines,
                     const ReportTail& tail)
{
    platform::replaceFileWith(path.string(), [&](std::FILE* out) {
        if (std::fputs("{\n  \"designs\": [", out) == EOF || !lines(out))
            return false;
        std::string rest = "\n  ]";
        const ordered_json rests = tailJson(tail);
        for (const auto& [key, value] : rests.items())
            rest += ",\n  " + ordered_json(key).dump() + ": " + nested(value);
        rest += "\n}\n";
        return std::fputs(rest.c_str(), out) != EOF;
    });
}

bool putEntryLine(std::FILE* out, const std::string& line, bool first)
{
    return std::fputs(first ? "\n    " : ",\n    ", out) != EOF && std::fputs(line.c_str(), out) != EOF;
}

std::uint64_t factsKey(const std::string& source, const std::string& destination)
{
    std::uint64_t h = shardHash(source);
    const std::uint64_t d = shardHash(destination);
    return h ^ (d + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

} // namespace

std::string percentEncoded(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b > 0x20 && b < 0x7F && b != '%') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0Fu];
        }
    }
    return out;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = digit(text[i + 1]), low = digit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

ordered_json entryJson(const BatchEntry& e, bool withPosition)
{
    ordered_json entry = ordered_json::object();
    putName(entry, "source", e.source);
    putName(entry, "destination", e.destination);
    entry["status"] = statusName(e.status);
    entry["warnings"] = escapedAll(e.warnings);
    entry["error"] = platform::escapeStrayBytes(e.error);
    entry["bytes"] = orNull(e.bytes);
    entry["scenes"] = orNull(e.scenes);
    entry["frames"] = orNull(e.frames);
    entry["seconds"] = e.seconds;
    if (withPosition)
        entry["position"] = e.position;
    return entry;
}

std::optional<BatchEntry> entryFromJson(const nlohmann::json& json)
{
    try {
        BatchEntry e;
        e.source = nameFrom(json, "source");
        e.destination = nameFrom(json, "destination");
        const std::optional<BatchStatus> status = statusNamed(json.at("status").get<std::string>());
        if (!status)
            return std::nullopt;
        e.status = *status;
        e.warnings = json.at("warnings").get<std::vector<std::string>>();
        e.error = json.at("error").get<std::string>();
        e.bytes = optionalOf<std::uint64_t>(json, "bytes");
        e.scenes = optionalOf<std::int64_t>(json, "scenes");
        e.frames = optionalOf<std::int64_t>(json, "frames");
        e.seconds = json.value("seconds", 0.0);
        e.position = json.value("position", std::size_t{0});
        return e;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

ReportEntries::ReportEntries() : file_(std::tmpfile())
{
    if (!file_)
        throw std::runtime_error(std::string("cannot make a temporary file for the report: ") +
                                 std::strerror(errno));
}

ReportEntries::~ReportEntries()
{
    std::fclose(file_);
}

void ReportEntries::add(const BatchEntry& entry, bool withPosition)
{
    const std::string line = entryJson(entry, withPosition).dump() + "\n";
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size())
        throw std::runtime_error(std::string("cannot keep the report's entries: ") + std::strerror(errno));
    ++size_;
}

void ReportEntries::forEach(const std::function<void(BatchEntry&&)>& each) const
{
    std::fflush(file_);
    std::rewind(file_);
    char* line = nullptr;
    size_t capacity = 0;
    for (ssize_t n; (n = ::getline(&line, &capacity, file_)) > 0;) {
        const nlohmann::json json =
            nlohmann::json::parse(std::string_view(line, static_cast<size_t>(n)), nullptr, false);
        if (std::optional<BatchEntry> entry = entryFromJson(json))
            each(std::move(*entry));
    }
    std::free(line);
    std::fseek(file_, 0, SEEK_END);
}

void ReportEntries::writeReport(const std::filesystem::path& path, const ReportTail& tail) const
{
    std::fflush(file_);
    writeReportText(
        path,
        [this](std::FILE* out) {
            std::rewind(file_);
            char* line = nullptr;
            size_t capacity = 0;
            bool first = true, ok = true;
            for (ssize_t n; ok && (n = ::getline(&line, &capacity, file_)) > 0; first = false) {
                line[n - 1] = '\0'; // the line feed
                ok = putEntryLine(out, line, first);
            }
            std::free(line);
            std::fseek(file_, 0, SEEK_END);
            return ok && std::ferror(file_) == 0;
        },
        tail);
}

void writeReport(const BatchOutcome& outcome, const std::filesystem::path& path)
{
    writeReportText(
        path,
        [&outcome](std::FILE* out) {
            bool first = true;
            for (const BatchEntry& e : outcome.designs) {
                if (!putEntryLine(out, entryJson(e, outcome.tail.shard.has_value()).dump(), first))
                    return false;
                first = false;
            }
            return true;
        },
        outcome.tail);
}

BatchOutcome readReport(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the report " + platform::quoted(path.string()) + ": " +
                                 std::strerror(errno));
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    const auto notAReport = [&path](const std::string& why) {
        return std::runtime_error(platform::quoted(path.string()) + " is not a batch report: " + why);
    };
    if (!json.is_object() || !json.contains("designs") || !json["designs"].is_array())
        throw notAReport(json.is_discarded() ? "it is not JSON" : "it has no \"designs\"");
    BatchOutcome outcome;
    for (const auto& d : json["designs"]) {
        std::optional<BatchEntry> entry = entryFromJson(d);
        if (!entry)
            throw notAReport("an entry of \"designs\" lacks a field or has a wrong one: " + d.dump());
        outcome.designs.push_back(std::move(*entry));
    }
    ReportTail& tail = outcome.tail;
    tail.counts = countStatuses(outcome.designs);
    try {
        for (const auto& p : json.value("badJobLines", nlohmann::json::array()))
            tail.badJobLines.push_back(
                {p.at("file").get<std::string>(), p.at("line").get<int>(), p.at("error").get<std::string>()});
        for (const auto& c : json.value("caseCollisions", nlohmann::json::array()))
            tail.caseCollisions.push_back({c.at(0).get<std::string>(), c.at(1).get<std::string>()});
        tail.interrupted = json.value("interrupted", false);
        if (json.contains("shard")) {
            const auto& s = json["shard"];
            tail.shard = ShardReport{{s.at("index").get<int>(), s.at("count").get<int>()},
                                     s.at("designs").get<std::size_t>(),
                                     s.at("plan").get<std::string>()};
        }
        if (json.contains("mergedShards"))
            tail.mergedShards = json["mergedShards"].get<int>();
        tail.seconds = json.value("seconds", 0.0);
    } catch (const nlohmann::json::exception& e) {
        throw notAReport(e.what());
    }
    return outcome;
}

void EarlierFacts::read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::string_view text = line;
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ',' || text.back() == '\r'))
            text.remove_suffix(1);
        if (!text.starts_with("{\"source\"") || !text.ends_with('}'))
            continue;
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        std::optional<BatchEntry> entry = entryFromJson(json);
        if (!entry || entry->status == BatchStatus::Failed || entry->status == BatchStatus::Timeout ||
            entry->status == BatchStatus::Crashed)
            continue;
        facts_[factsKey(entry->source, entry->destination)] = {entry->scenes, entry->frames,
                                                               std::move(entry->warnings)};
    }
}

const EarlierFacts::Facts* EarlierFacts::find(const std::string& source, const std::string& destination) const
{
    const auto it = facts_.find(factsKey(source, destination));
    return it == facts_.end() ? nullptr : &it->second;
}

std::vector<std::string> summaryLines(const ReportTail& tail)
{
    const auto n = [&](BatchStatus s) { return tail.counts[static_cast<size_t>(s)]; };
    std::size_t designs = 0;
    for (const std::size_t c : tail.counts)
        designs += c;
    std::string text = std::to_string(designs) + (designs == 1 ? " design: " : " designs: ") +
                       std::to_string(n(BatchStatus::Ok) + n(BatchStatus::Warnings)) + " converted (" +
                       std::to_string(n(BatchStatus::Warnings)) + " with warnings), " +
                       std::to_string(failures(tail.counts)) + " failed";
    if (n(BatchStatus::Timeout) != 0 || n(BatchStatus::Crashed) != 0)
        text += " (" + std::to_string(n(BatchStatus::Timeout)) + " timed out, " +
                std::to_string(n(BatchStatus::Crashed)) + " crashed)";
    text += ", " + std::to_string(n(BatchStatus::Skipped)) + " skipped as up to date, in " +
            seconds(tail.seconds);
    std::vector<std::string> lines{text};
    if (!tail.badJobLines.empty())
        lines.push_back(std::to_string(tail.badJobLines.size()) +
                        (tail.badJobLines.size() == 1 ? " job line" : " job lines") + " not understood");
    return lines;
}

} // namespace app
