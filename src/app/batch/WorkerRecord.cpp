/*
 * Turns a worker's answers into single JSON lines and back, and builds the NUL-separated request
 * bytes the batch writes to a worker. encodeRecord and decodeRecord are inverses: on the way out,
 * texts are escaped to valid UTF-8 and the two paths are percent-encoded. decodeRecord undoes the
 * path encoding and refuses any line that lacks a field, has a field of the wrong type, or holds a
 * path that does not decode.
 */
#include "app/batch/WorkerRecord.h"

#include "app/batch/BatchReport.h"

#include "platform/Text.h"

#include <nlohmann/json.hpp>

namespace app {

std::string encodeRecord(const WorkerRecord& record)
{
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (const std::string& w : record.warnings)
        warnings.push_back(platform::escapeStrayBytes(w));
    // ordered_json keeps the keys in the order they are written, so every line lists its fields in
    // the same order.
    const nlohmann::ordered_json json = {{"written", record.written},
                                         {"warnings", warnings},
                                         {"error", platform::escapeStrayBytes(record.error)},
                                         {"bytes", record.bytes},
                                         {"scenes", record.scenes},
                                         {"frames", record.frames},
                                         {"seconds", record.seconds},
                                         {"outOfMemory", record.outOfMemory},
                                         {"temporary", percentEncoded(record.temporary)},
                                         {"target", percentEncoded(record.target)}};
    // dump() without an indent puts the whole object on one line, and JSON escapes any line feed
    // inside a string, so the appended line feed is the only one and ends the record.
    return json.dump() + "\n";
}

std::optional<WorkerRecord> decodeRecord(std::string_view line)
{
    // With exceptions turned off, bad input gives a discarded value instead of a throw; is_object
    // is false for it, as for any array or scalar, so all of these come back as nothing.
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    WorkerRecord record;
    // at throws for a missing key and get throws for a wrong type; both are
    // nlohmann::json::exception and end as nothing.
    try {
        record.written = json.at("written").get<bool>();
        record.warnings = json.at("warnings").get<std::vector<std::string>>();
        record.error = json.at("error").get<std::string>();
        record.bytes = json.at("bytes").get<std::uint64_t>();
        record.scenes = json.at("scenes").get<std::int64_t>();
        record.frames = json.at("frames").get<std::int64_t>();
        record.seconds = json.at("seconds").get<double>();
        record.outOfMemory = json.at("outOfMemory").get<bool>();
        const std::optional<std::string> temporary = percentDecoded(json.at("temporary").get<std::string>());
        const std::optional<std::string> target = percentDecoded(json.at("target").get<std::string>());
        // A path that does not decode makes the whole record nothing, not a record with an empty
        // path.
        if (!temporary || !target)
            return std::nullopt;
        record.temporary = *temporary;
        record.target = *target;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return record;
}

std::string encodeRequest(std::string_view source, std::string_view destination)
{
    std::string request;
    // For "a.vmd" and "b.swf" the request is 5+1+5+1 = 12 bytes; the two added bytes are the
    // terminating NULs.
    request.reserve(source.size() + destination.size() + 2);
    request.append(source);
    request += '\0';
    request.append(destination);
    request += '\0';
    return request;
}

} // namespace app
