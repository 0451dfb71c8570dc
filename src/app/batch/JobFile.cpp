/*
 * Reads job files line by line. Each line that is not blank or a comment is split as a command
 * tail and must be exactly -e followed by a non-empty source and a non-empty destination. Good
 * lines become jobs whose paths are joined to the job file's folder. Other lines become problems
 * with their line number and a reason, and reading goes on past them.
 */
#include "app/batch/JobFile.h"

#include "app/batch/CommandTail.h"
#include "platform/Printable.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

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
    // This is reached only with three tokens led by -e, so one of the two paths is empty.
    return "an empty path";
}

} // namespace

JobList readJobs(std::istream& in, const std::filesystem::path& folder)
{
    JobList list;
    std::string line;
    // Numbers count every line, blank and comment lines too, so they match what an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view text = line;
        if (number == 1 && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        if (isCommentOrBlank(text))
            continue;
        const std::vector<std::string> tokens = splitCommandTail(text);
        if (tokens.size() != 3 || tokens[0] != "-e" || tokens[1].empty() || tokens[2].empty()) {
            list.problems.push_back({number, describe(tokens)});
            continue;
        }
        // Joining an absolute path to folder yields that absolute path unchanged, so only relative
        // paths are affected.
        list.jobs.push_back({folder / tokens[1], folder / tokens[2], number});
    }
    return list;
}

JobList readJobFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the job file " + platform::quoted(path.string()) + ": " +
                                 std::strerror(errno));
    std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent, and "." keeps its jobs relative to the current folder.
    if (folder.empty())
        folder = ".";
    JobList list = readJobs(in, folder);
    // This checks bad() rather than fail(), because reaching end of file sets failbit and that is
    // not an error.
    if (in.bad())
        throw std::runtime_error("cannot read the job file " + platform::quoted(path.string()) + ": " +
                                 std::strerror(errno));
    return list;
}

} // namespace app
