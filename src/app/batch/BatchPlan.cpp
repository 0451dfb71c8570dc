/*
 * Builds a BatchPlan from the options. Planner walks the sources (folders depth first, in name
 * order), then the job files. It gives every design a whole-batch position and folds its key into
 * the fingerprint, even for designs outside this shard. It drops exact repeats, marks later
 * designs that claim an already-claimed movie, and notes movies whose names differ only in ASCII
 * case. Source and destination names go into a temporary file, with only offsets kept in memory,
 * and are read back by names. prepare then turns a task into one that runs, is refused, or is
 * skipped as up to date.
 */
#include "app/batch/BatchPlan.h"

#include "app/batch/JobFile.h"
#include "platform/FileNames.h"
#include "platform/Printable.h"
#include "platform/ReplaceFile.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace app {

namespace fs = std::filesystem;

namespace {

// Makes the path absolute and removes "." and ".." textually; links are not followed here.
fs::path absoluteClean(const fs::path& p)
{
    return fs::absolute(p).lexically_normal();
}

// Compares whole path components, so "/out" contains "/out/a.swf" and "/out" itself, but not
// "/outer/a.swf".
bool isInside(const fs::path& path, const fs::path& folder)
{
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

std::int64_t nanoseconds(const timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The newest last change of the files under folder; the earliest time when there are none.
std::int64_t newestIn(const fs::path& folder)
{
    // Starting from the smallest value means a missing or empty images folder never makes a movie
    // look out of date.
    std::int64_t newest = std::numeric_limits<std::int64_t>::min();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return newest;
    // Unreadable folders are skipped, and iteration stops quietly at the first other error,
    // answering the newest time seen so far.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc))
            continue;
        if (const std::optional<std::int64_t> t = lastChange(it->path()))
            newest = std::max(newest, *t);
    }
    return newest;
}

// The movie's time is its content change only, while a design's time also counts status changes
// (lastChange), so a design whose inode changed counts as changed.
std::optional<std::int64_t> modified(const fs::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    return nanoseconds(st.st_mtim);
}

// An order-dependent combine: the same keys in another order give a different fingerprint.
std::uint64_t mixed(std::uint64_t seed, std::uint64_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Device and inode identify a folder whatever spelling or link reaches it; valid is false when
// stat failed.
struct StatId {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;
};

StatId idOf(const fs::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, true};
}

} // namespace

// The later of content change and status change, following links; no answer when stat fails.
std::optional<std::int64_t> lastChange(const fs::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    return std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
}

// Up to date only when the movie is strictly newer than the design and than every file under the
// design's images folder; equal times count as stale.
bool isUpToDate(const fs::path& design, const fs::path& movie)
{
    const std::optional<std::int64_t> movieTime = modified(movie), designTime = lastChange(design);
    return movieTime && designTime && *movieTime > *designTime &&
           *movieTime > newestIn(design.parent_path() / "images");
}

// ---- planning ---------------------------------------------------------------------------------

class Planner {
public:
    Planner(const BatchOptions& options, BatchPlan& plan) : options_(options), plan_(plan) {}

    // The output folder and report are resolved first because addSource, walk and noteReportClash
    // depend on them. Job files are checked against the report before any design is added, and
    // sources are positioned before job-file designs.
    void run()
    {
        plan_.force_ = options_.force;
        if (options_.outputFolder) {
            output_ = absoluteClean(*options_.outputFolder);
            plan_.outputResolved_ = resolved(output_);
            outputId_ = idOf(output_);
        }
        if (options_.report)
            report_ = resolved(absoluteClean(*options_.report)).string();
        for (const auto& file : options_.jobFiles)
            noteReportClash(absoluteClean(file));
        for (const auto& source : options_.sources)
            addSource(source);
        for (const auto& file : options_.jobFiles)
            addJobFile(file);
        // The names were written through the FILE buffer, but names reads the descriptor with
        // pread, so the buffer must reach the file before anything is read back.
        if (std::fflush(plan_.store_.get()) != 0)
            throw std::runtime_error(std::string("cannot keep the batch's names: ") + std::strerror(errno));
        // Each collision pairs the first design with a case-folded movie name and a later one, and
        // is reported by their destinations.
        for (const auto& [first, second] : collisions_)
            plan_.caseCollisions.push_back(
                {plan_.names(plan_.designs_[first]).second, plan_.names(plan_.designs_[second]).second});
    }

private:
    struct Claim {
        // Index in designs_ of the first design that claimed the movie.
        std::uint32_t index;
    };

    // stat follows links. A missing source says "does not exist", and any other failure gives the
    // system's reason. A lone design file is exported straight into the output folder: "/x/a.vmd"
    // becomes OUTDIR/a.swf, with key "a.swf".
    void addSource(const fs::path& source)
    {
        const fs::path s = absoluteClean(source);
        struct stat st {};
        if (::stat(s.c_str(), &st) != 0) {
            if (errno == ENOENT)
                throw BatchUsageError(platform::quoted(source.string()) + " does not exist");
            throw BatchUsageError("cannot read " + platform::quoted(source.string()) + ": " +
                                  std::strerror(errno));
        }
        if (S_ISDIR(st.st_mode)) {
            walk(s, s, true);
        } else if (platform::isDesignFileName(s.string())) {
            // A FIFO or a device named as a design is listed, and refused when its turn comes.
            const fs::path movie = fs::path(s.filename()).replace_extension(".swf");
            add(s, output_ / movie, movie.string(), true);
        } else {
            throw BatchUsageError(platform::quoted(source.string()) +
                                  " is neither a design file (.vmd, .vmx) nor a folder");
        }
    }

    // The designs under folder, in name order, depth first.
    void walk(const fs::path& root, const fs::path& folder, bool isRoot)
    {
        // Sorted as (name, is folder) pairs, so the order is byte order of names, with folders and
        // files interleaved.
        std::vector<std::pair<std::string, bool>> entries; // name, is a folder to enter
        std::error_code ec;
        for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            std::error_code entryEc;
            // is_directory follows links, so a linked folder counts as a folder; such folders are
            // not entered, while linked design files are listed.
            const bool link = it->is_symlink(entryEc);
            const bool folderEntry = it->is_directory(entryEc);
            const std::string name = it->path().filename().string();
            if (folderEntry) {
                // The output folder is recognised by identity, so it is not searched even when
                // reached under another spelling.
                if (!link && !isOutputFolder(it->path()))
                    entries.emplace_back(name, true);
            } else if (platform::isDesignFileName(name)) {
                entries.emplace_back(name, false);
            }
        }
        // An unreadable source folder is a usage error, but an unreadable subfolder is dropped
        // whole, including entries read before the error.
        if (ec) {
            if (isRoot)
                throw BatchUsageError("cannot search the folder " + platform::quoted(folder.string()) + ": " +
                                      ec.message());
            return;
        }
        std::sort(entries.begin(), entries.end());
        for (const auto& [name, isFolder] : entries) {
            const fs::path path = folder / name;
            if (isFolder) {
                walk(root, path, false);
                continue;
            }
            // The subfolder structure is kept: ROOT/sub/b.vmx becomes OUTDIR/sub/b.swf, with key
            // "sub/b.swf" in forward slashes.
            const fs::path movie = path.lexically_relative(root).replace_extension(".swf");
            add(path, output_ / movie, movie.generic_string(), true);
        }
    }

    bool isOutputFolder(const fs::path& folder) const
    {
        if (!outputId_.valid)
            return false;
        const StatId id = idOf(folder);
        return id.valid && id.device == outputId_.device && id.inode == outputId_.inode;
    }

    // Relative names in a job file are taken from the job file's own folder, not the working
    // folder. Such designs are confined to the output folder only when -o was given. Bad lines are
    // collected rather than fatal, while a job file that cannot be read becomes a usage error.
    void addJobFile(const fs::path& file)
    {
        fs::path folder = file.parent_path();
        if (folder.empty())
            folder = ".";
        try {
            readJobFile(
                file,
                [&](Job&& job) {
                    add(absoluteClean(folder / job.source), absoluteClean(folder / job.destination),
                        fs::path(job.destination).lexically_normal().generic_string(),
                        options_.outputFolder.has_value());
                },
                [&](JobFileProblem&& p) {
                    plan_.badJobLines.push_back({file.string(), p.line, std::move(p.message)});
                });
        } catch (const JobFileError& e) {
            throw BatchUsageError(e.what());
        }
    }

    // Notes the first file of the batch that the report would replace.
    bool noteReportClash(const fs::path& file, const std::string& resolvedFile = {})
    {
        // After the first clash is noted, no later file is compared.
        if (report_.empty() || plan_.reportClash)
            return false;
        if ((resolvedFile.empty() ? resolved(file).string() : resolvedFile) == report_)
            plan_.reportClash = file.string();
        // Answers whether any clash is known, so add skips the destination check once its source
        // clashed.
        return plan_.reportClash.has_value();
    }

    // The position and fingerprint are taken before the shard filter and the repeat check, so
    // every machine sees the same positions and fingerprint for the same batch.
    void add(const fs::path& source, const fs::path& destination, const std::string& key, bool confined)
    {
        const std::uint32_t position = static_cast<std::uint32_t>(plan_.wholeSize_++);
        plan_.fingerprint_ = mixed(plan_.fingerprint_, shardHash(key));
        const std::string movie = resolved(destination).string(), design = resolved(source).string();
        if (!noteReportClash(source, design))
            noteReportClash(destination, movie);
        if (options_.shard && !inShard(key, *options_.shard))
            return;

        BatchPlan::Design entry;
        entry.position = position;
        entry.confined = confined;
        const auto index = static_cast<std::uint32_t>(plan_.designs_.size());
        const std::uint64_t movieId = shardHash(movie), sourceId = shardHash(design);
        if (!pairs_.insert(mixed(sourceId, movieId)).second)
            return; // the same design and movie named twice (a folder given twice)
        // The first design naming a movie owns it; later ones keep claimedBy and are refused in
        // task. Only owners enter folded_, so a case collision is between distinct movies.
        const auto [claim, isNew] = claims_.emplace(movieId, Claim{index});
        if (!isNew) {
            entry.claimedBy = claim->second.index;
        } else {
            // ASCII lowercase folding: "Out/A.swf" and "out/a.swf" land on the same entry and are
            // recorded as a collision.
            const auto [folded, first] = folded_.emplace(shardHash(platform::toLowerAscii(movie)), index);
            if (!first)
                collisions_.emplace_back(folded->second, index);
        }

        // Stored as source, NUL, destination, NUL; offset is the store's length before this
        // record.
        std::string names = source.string();
        names += '\0';
        names += destination.string();
        names += '\0';
        if (std::fwrite(names.data(), 1, names.size(), plan_.store_.get()) != names.size())
            throw std::runtime_error(std::string("cannot keep the batch's names: ") + std::strerror(errno));
        entry.offset = plan_.stored_;
        entry.length = static_cast<std::uint32_t>(names.size());
        plan_.stored_ += names.size();
        plan_.designs_.push_back(entry);
    }

    // The path with every link resolved, as far as it exists; the folders' answers are kept.
    fs::path resolved(const fs::path& p)
    {
        const std::string parent = p.parent_path().string();
        auto folder = folders_.find(parent);
        if (folder == folders_.end()) {
            std::error_code ec;
            fs::path r = fs::weakly_canonical(p.parent_path(), ec);
            folder = folders_.emplace(parent, ec ? p.parent_path() : r).first;
        }
        fs::path r = folder->second / p.filename();
        struct stat st {};
        if (::lstat(r.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            std::error_code ec;
            fs::path target = fs::weakly_canonical(r, ec);
            if (!ec)
                return target;
        }
        return r;
    }

    const BatchOptions& options_;
    BatchPlan& plan_;
    fs::path output_;
    StatId outputId_;
    // Empty when no --report was given.
    std::string report_; // resolved
    std::unordered_map<std::string, fs::path> folders_;
    // Movie hash to its first claimant.
    std::unordered_map<std::uint64_t, Claim> claims_;
    // Combined source-and-movie hashes already added, so a folder named twice adds nothing new.
    std::unordered_set<std::uint64_t> pairs_;
    std::unordered_map<std::uint64_t, std::uint32_t> folded_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> collisions_;
};

// ---- the plan ---------------------------------------------------------------------------------

BatchPlan::BatchPlan() : store_(std::tmpfile())
{
    // The temporary file has no name and goes away when it is closed.
    if (!store_)
        throw std::runtime_error(std::string("cannot make a temporary file for the batch's names: ") +
                                 std::strerror(errno));
}

std::string BatchPlan::fingerprint() const
{
    // Sixteen zero-padded lowercase hex digits plus the terminator fit in the buffer.
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fingerprint_));
    return text;
}

// Reads exactly length bytes at offset, retrying short reads; a zero read means the file ended
// early.
std::pair<std::string, std::string> BatchPlan::names(const Design& design) const
{
    std::string bytes(design.length, '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fileno(store_.get()), bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(design.offset + done));
        if (n <= 0)
            throw std::runtime_error(std::string("cannot read the batch's names back: ") +
                                     (n < 0 ? std::strerror(errno) : "the file is short"));
        done += static_cast<size_t>(n);
    }
    const size_t split = bytes.find('\0');
    // The first NUL ends the source, and the destination stops before the final NUL. For
    // "a.vmd\0b.swf\0", size 12, split is 5, giving substr(6, 12-5-2) = "b.swf".
    return {bytes.substr(0, split), bytes.substr(split + 1, bytes.size() - split - 2)};
}

BatchTask BatchPlan::task(std::size_t index) const
{
    // at throws for an index past the planned designs.
    const Design& design = designs_.at(index);
    BatchTask task;
    task.index = index;
    auto [source, destination] = names(design);
    task.entry.source = std::move(source);
    task.entry.destination = std::move(destination);
    task.entry.position = design.position;
    // A movie claimed by an earlier design is not exported; the error names that design's source.
    if (design.claimedBy != Design::kNone) {
        task.run = false;
        task.entry.error = "cannot export " + platform::quoted(task.entry.source) + ": " +
                           platform::quoted(task.entry.destination) + " is also the destination of " +
                           platform::quoted(names(designs_[design.claimedBy]).first);
    }
    return task;
}

// The same test as the free isUpToDate, but the newest image time is cached per images folder.
// That folder is walked only once the movie has beaten the design itself, and the cache is never
// refreshed during the plan.
bool BatchPlan::isUpToDate(const std::string& design, const std::string& movie)
{
    const std::optional<std::int64_t> movieTime = modified(movie), designTime = lastChange(design);
    if (!movieTime || !designTime || *movieTime <= *designTime)
        return false;
    const std::string pictures = (fs::path(design).parent_path() / "images").string();
    auto newest = newestPicture_.find(pictures);
    if (newest == newestPicture_.end())
        newest = newestPicture_.emplace(pictures, newestIn(pictures)).first;
    return *movieTime > newest->second;
}

// Checks run in order: a non-regular source, a destination named as a design, a confined
// destination escaping the output folder, a non-regular existing destination, then up to date. A
// source that cannot be stat'ed is not refused here and is left to the worker.
BatchTask BatchPlan::prepare(std::size_t index)
{
    BatchTask task = this->task(index);
    if (!task.run)
        return task;
    const Design& design = designs_[index];
    BatchEntry& e = task.entry;
    const auto refuse = [&](const std::string& reason) {
        task.run = false;
        e.status = BatchStatus::Failed;
        e.error = "cannot export " + platform::quoted(e.source) + ": " + reason;
        return task;
    };
    struct stat st {};
    if (::stat(e.source.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return refuse(platform::notRegularFile(st.st_mode));
    std::error_code ec;
    // Resolves links and ".." in the destination as far as it exists; on failure the name is used
    // as written.
    fs::path movie = fs::weakly_canonical(e.destination, ec);
    if (ec)
        movie = e.destination;
    // Both the written and the resolved names are tested, so a link leading to a design file is
    // refused too.
    if (platform::isDesignFileName(e.destination) || platform::isDesignFileName(movie.string()))
        return refuse("the destination " + platform::quoted(e.destination) + " is named as a design file");
    if (design.confined && !isInside(movie, outputResolved_))
        return refuse("the destination " + platform::quoted(e.destination) +
                      " leads outside the output folder");
    if (::stat(movie.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return refuse("the destination " + platform::quoted(e.destination) + " is not a regular file");
    // A skipped design reports the existing movie's size.
    if (!force_ && isUpToDate(e.source, e.destination)) {
        task.run = false;
        e.status = BatchStatus::Skipped;
        if (::stat(movie.c_str(), &st) == 0)
            e.bytes = static_cast<std::uint64_t>(st.st_size);
    }
    return task;
}

BatchPlan planBatch(const BatchOptions& options)
{
    BatchPlan plan;
    Planner(options, plan).run();
    return plan;
}

} // namespace app
