/*
 * Reads a worker's standard error back into a WorkerOutput. parseWorkerOutput splits the text into
 * lines and tries parseWrittenLine on each first, then sorts out the program's warning, note and
 * cannot-export lines. readCount and skip consume the fixed parts of a line from the front of a
 * string_view.
 */
#include "app/batch/WorkerOutput.h"

#include "platform/Diagnostics.h"

#include <charconv>

namespace app {

namespace {

const std::string_view kPrefix = platform::programPrefix();

// Reads "N word" or "N words" (word given in the singular) at the front of text and moves past it.
template <typename Number>
bool readCount(std::string_view& text, std::string_view word, Number& value)
{
    // For the unsigned byte count, a leading '-' is not read, so a negative count makes the line
    // not a success line.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data())
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    if (!text.starts_with(' '))
        return false;
    text.remove_prefix(1);
    if (!text.starts_with(word))
        return false;
    text.remove_prefix(word.size());
    if (text.starts_with('s')) // "1 frame", "2 frames"; either form is read
        text.remove_prefix(1);
    return true;
}

bool skip(std::string_view& text, std::string_view expected)
{
    if (!text.starts_with(expected))
        return false;
    text.remove_prefix(expected.size());
    return true;
}

} // namespace

std::optional<WrittenMovie> parseWrittenLine(std::string_view line)
{
    if (!skip(line, kPrefix) || !skip(line, "wrote '"))
        return std::nullopt;
    // The path may hold "': " itself; the counts follow the last one.
    const size_t close = line.rfind("': ");
    if (close == std::string_view::npos)
        return std::nullopt;
    line.remove_prefix(close + 3);
    WrittenMovie m;
    // The counts must come in this order with nothing after them: "10 bytes, 1 scene, 2 frames, 0
    // warnings" is read, but the same with a trailing space is not.
    if (!readCount(line, "byte", m.bytes) || !skip(line, ", ") || !readCount(line, "scene", m.scenes) ||
        !skip(line, ", ") || !readCount(line, "frame", m.frames) || !skip(line, ", ") ||
        !readCount(line, "warning", m.warnings) || !line.empty())
        return std::nullopt;
    return m;
}

WorkerOutput parseWorkerOutput(std::string_view text)
{
    WorkerOutput out;
    while (!text.empty()) {
        // A last line without a newline is read as well, and "\r\n" endings lose their "\r".
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (auto written = parseWrittenLine(line)) {
            // A later success line replaces an earlier one, just as a later cannot-export line
            // replaces the error.
            out.written = written;
            continue;
        }
        std::string_view rest = line;
        if (skip(rest, kPrefix)) {
            if (skip(rest, "warning: ")) {
                out.warnings.emplace_back(rest);
                continue;
            }
            if (rest.starts_with("note: "))
                continue;
            if (rest.starts_with("cannot export '")) {
                out.error = rest;
                continue;
            }
        }
        // Kept whole, prefix included; prefixed lines that are neither warnings, notes nor errors
        // land here too.
        out.otherLines.emplace_back(line);
    }
    return out;
}

} // namespace app
