#include "app/batch/JobFile.h"

#include "app/batch/CommandTail.h"
#include "platform/Printable.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace app {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isCommentOrBlank(std::string_view line)
{
    for (const char c : line) {
        if (!isTailSpace(c))
            return c == '#';
    }
    return true;
}

std::string describe(const std::vector<std::string>& tokens)
{
    if (tokens.size() != 3)
        return "expected -e \"source\" \"destination\", found " + std::to_string(tokens.size()) +
               (tokens.size() == 1 ? " token" : " tokens");
    if (tokens[0] != "-e")
        return "expected -e \"source\" \"destination\", found " + platform::quoted(tokens[0]) +
               " instead of -e";
    return "an empty path";
}

void handleLine(std::string_view text, int number, const JobHandler& onJob,
                const JobProblemHandler& onProblem)
{
    if (number == 1 && text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    if (isCommentOrBlank(text))
        return;
    if (text.find('\0') != std::string_view::npos) {
        // A path cannot hold one: the export would write to a name cut short at it.
        onProblem({number, "the line holds a NUL byte, which no file name can hold"});
        return;
    }
    std::vector<std::string> tokens = splitCommandTail(text);
    if (tokens.size() != 3 || tokens[0] != "-e" || tokens[1].empty() || tokens[2].empty()) {
        onProblem({number, describe(tokens)});
        return;
    }
    onJob({number, std::move(tokens[1]), std::move(tokens[2])});
}

} // namespace

void readJobs(std::istream& in, const std::string& name, const JobHandler& onJob,
              const JobProblemHandler& onProblem)
{
    std::string line;
    std::vector<char> buffer(1u << 16);
    std::uint64_t total = 0;
    int number = 1;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        total += got;
        if (total > kMaxJobFile)
            throw JobFileError("the job file " + platform::quoted(name) + " is larger than " +
                               std::to_string(kMaxJobFile >> 20) + " MiB; split it into several");
        std::string_view chunk(buffer.data(), got);
        while (!chunk.empty()) {
            const size_t end = chunk.find('\n');
            const std::string_view part = chunk.substr(0, end);
            if (line.size() + part.size() > kMaxJobLine)
                throw JobFileError("the job file " + platform::quoted(name) + ": line " +
                                   std::to_string(number) + " is longer than " + std::to_string(kMaxJobLine) +
                                   " bytes; is it a job file?");
            line.append(part);
            if (end == std::string_view::npos)
                break;
            chunk.remove_prefix(end + 1);
            handleLine(line, number++, onJob, onProblem);
            line.clear();
        }
    }
    if (in.bad())
        throw JobFileError("cannot read the job file " + platform::quoted(name) + ": " +
                           std::strerror(errno));
    if (!line.empty())
        handleLine(line, number, onJob, onProblem);
}

void readJobFile(const std::filesystem::path& path, const JobHandler& onJob,
                 const JobProblemHandler& onProblem)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw JobFileError("cannot read the job file " + platform::quoted(path.string()) + ": " +
                           std::strerror(errno));
    readJobs(in, path.string(), onJob, onProblem);
}

} // namespace app
