#include "app/batch/BatchPlan.h"

#include "app/batch/JobFile.h"
#include "platform/FileNames.h"
#include "platform/Printable.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace app {

namespace fs = std::filesystem;

namespace {

// The newest modification time of the regular files under folder; min() when there are none.
fs::file_time_type newestIn(const fs::path& folder)
{
    fs::file_time_type newest = fs::file_time_type::min();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return newest;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc))
            continue;
        const auto t = it->last_write_time(fileEc);
        if (!fileEc)
            newest = std::max(newest, t);
    }
    return newest;
}

fs::path absoluteClean(const fs::path& p)
{
    return fs::absolute(p).lexically_normal();
}

// The path with every link and ".." resolved, as far as it exists.
fs::path resolved(const fs::path& p)
{
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(p, ec);
    return ec ? absoluteClean(p) : r;
}

bool isInside(const fs::path& path, const fs::path& folder)
{
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

std::vector<fs::path> designsIn(const fs::path& folder, const fs::path& outputFolder)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code entryEc;
        if (it->is_directory(entryEc)) {
            if (it->is_symlink(entryEc) || fs::equivalent(it->path(), outputFolder, entryEc))
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(entryEc) && platform::isDesignFileName(it->path().string()))
            found.push_back(it->path());
    }
    if (ec)
        throw BatchUsageError("cannot search the folder " + platform::quoted(folder.string()) + ": " +
                              ec.message());
    std::sort(found.begin(), found.end());
    return found;
}

class Planner {
public:
    Planner(const BatchOptions& options) : options_(options) {}

    BatchPlan plan()
    {
        if (options_.outputFolder) {
            output_ = absoluteClean(*options_.outputFolder);
            outputResolved_ = resolved(output_);
        }
        for (const auto& source : options_.sources)
            addSource(source);
        for (const auto& file : options_.jobFiles)
            addJobFile(file);
        for (auto& task : plan_.tasks)
            settle(task);
        return std::move(plan_);
    }

private:
    void addSource(const fs::path& source)
    {
        std::error_code ec;
        const fs::path s = absoluteClean(source);
        if (fs::is_directory(s, ec)) {
            for (const auto& design : designsIn(s, output_))
                add(design, output_ / design.lexically_relative(s).replace_extension(".swf"), true);
        } else if (fs::is_regular_file(s, ec) && platform::isDesignFileName(s.string())) {
            add(s, output_ / s.filename().replace_extension(".swf"), true);
        } else if (fs::exists(s, ec)) {
            throw BatchUsageError(platform::quoted(source.string()) +
                                  " is neither a design file (.vmd, .vmx) nor a folder");
        } else {
            throw BatchUsageError(platform::quoted(source.string()) + " does not exist");
        }
    }

    void addJobFile(const fs::path& file)
    {
        JobList list;
        try {
            list = readJobFile(file);
        } catch (const std::runtime_error& e) {
            throw BatchUsageError(e.what());
        }
        for (const auto& p : list.problems)
            plan_.badJobLines.push_back({file.string(), p.line, p.message});
        for (const auto& job : list.jobs)
            add(absoluteClean(job.source), absoluteClean(job.destination), false);
    }

    void add(const fs::path& source, const fs::path& destination, bool inOutputFolder)
    {
        BatchTask task;
        task.inOutputFolder = inOutputFolder;
        task.entry.source = source.string();
        task.entry.destination = destination.string();
        plan_.tasks.push_back(std::move(task));
        sources_.insert(resolved(source));
    }

    void refuse(BatchTask& task, const std::string& reason)
    {
        task.run = false;
        task.entry.status = BatchStatus::Failed;
        task.entry.error = "cannot export " + platform::quoted(task.entry.source) + ": " + reason;
    }

    void settle(BatchTask& task)
    {
        const fs::path destination = resolved(task.entry.destination);
        const auto [claim, isNew] = claims_.emplace(destination, task.entry.source);
        std::error_code ec;
        if (!isNew)
            refuse(task, platform::quoted(task.entry.destination) + " is also the destination of " +
                             platform::quoted(claim->second));
        else if (sources_.count(destination) != 0)
            refuse(task, "the destination " + platform::quoted(task.entry.destination) +
                             " is a design of this batch");
        else if (platform::isDesignFileName(task.entry.destination))
            refuse(task, "the destination " + platform::quoted(task.entry.destination) +
                             " is named as a design file");
        else if (task.inOutputFolder && !isInside(destination, outputResolved_))
            refuse(task, "the destination " + platform::quoted(task.entry.destination) +
                             " leads outside the output folder");
        else if (fs::exists(destination, ec) && !fs::is_regular_file(destination, ec))
            refuse(task,
                   "the destination " + platform::quoted(task.entry.destination) + " is not a regular file");
        else if (!options_.force && isUpToDate(task.entry.source, task.entry.destination)) {
            task.run = false;
            task.entry.status = BatchStatus::Skipped;
            task.entry.bytes = fs::file_size(destination, ec);
            if (ec)
                task.entry.bytes.reset();
        }
    }

    const BatchOptions& options_;
    fs::path output_, outputResolved_;
    BatchPlan plan_;
    std::set<fs::path> sources_;
    std::map<fs::path, std::string> claims_;
};

} // namespace

bool isUpToDate(const fs::path& design, const fs::path& movie)
{
    std::error_code ec;
    const auto movieTime = fs::last_write_time(movie, ec);
    if (ec)
        return false;
    const auto designTime = fs::last_write_time(design, ec);
    if (ec)
        return false;
    return movieTime > designTime && movieTime > newestIn(design.parent_path() / "images");
}

BatchPlan planBatch(const BatchOptions& options)
{
    return Planner(options).plan();
}

} // namespace app
