// The batch's shares, its plan (which designs, which movies, which are refused or
// up to date) and its job files.
#include <gtest/gtest.h>

#include "app/batch/BatchOptions.h"
#include "app/batch/BatchPlan.h"
#include "app/batch/Shard.h"
#include "support/DesignSamples.h"

#include <fstream>
#include <malloc.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Creates the parent folders and a one-byte file, then sets its modification time; on POSIX
// systems setting that time also moves the file's change time to the present, which the restore
// test relies on.
void touch(const fs::path& file, fs::file_time_type time = fs::file_time_type::clock::now())
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    fs::last_write_time(file, time);
}

// Prepares every planned task by index, in the plan's order, so a test sees each design's run flag
// and error.
std::vector<app::BatchTask> prepared(app::BatchPlan& plan)
{
    std::vector<app::BatchTask> tasks;
    for (size_t i = 0; i < plan.size(); ++i)
        tasks.push_back(plan.prepare(i));
    return tasks;
}

// K/N given, or taken from a Slurm array job's variables or a Kubernetes indexed job's index.
TEST(Shard, ComesFromTheCommandLineSlurmOrKubernetes)
{
    using Vars = std::map<std::string, std::string>;
    // Each case gives the --shard text, the environment it sees, the expected share or none, and a
    // piece the error must contain; an empty piece matches any message, and the last check then
    // requires no message at all.
    const struct {
        const char* text;
        Vars vars;
        std::optional<app::Shard> shard;
        const char* says;
    } cases[] = {
        {"1/1", {}, app::Shard{1, 1}, ""},
        {"3/4", {}, app::Shard{3, 4}, ""},
        {"0/4", {}, std::nullopt, "1 <= K <= N"},
        {"4", {}, std::nullopt, "--shard needs K/N"},
        {"1/0", {}, std::nullopt, "N a whole number"},
        {"a/b", {}, std::nullopt, "N a whole number"},
        // --array=0-3: tasks 0 to 3 are shares 1 to 4.
        {"auto", {{"SLURM_ARRAY_TASK_ID", "0"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, app::Shard{1, 4}, ""},
        {"auto",
         {{"SLURM_ARRAY_TASK_ID", "4"}, {"SLURM_ARRAY_TASK_MIN", "1"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
         app::Shard{4, 4},
         ""},
        // --array=0-30:10
        {"auto",
         {{"SLURM_ARRAY_TASK_ID", "20"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_STEP", "10"},
          {"SLURM_ARRAY_TASK_COUNT", "4"}},
         app::Shard{3, 4},
         ""},
        {"auto/4", {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, app::Shard{2, 4}, ""},
        {"auto/3",
         {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
         std::nullopt,
         "has 4 tasks"},
        // --array=1,3,7 cannot be numbered 1 to N.
        {"auto",
         {{"SLURM_ARRAY_TASK_ID", "7"}, {"SLURM_ARRAY_TASK_MIN", "1"}, {"SLURM_ARRAY_TASK_COUNT", "3"}},
         std::nullopt,
         "not one of an evenly spaced range"},
        {"auto",
         {{"SLURM_ARRAY_TASK_ID", "x"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
         std::nullopt,
         "not a whole number"},
        {"auto", {{"SLURM_ARRAY_TASK_ID", "2"}}, std::nullopt, "SLURM_ARRAY_TASK_COUNT is not"},
        {"auto/5", {{"JOB_COMPLETION_INDEX", "0"}}, app::Shard{1, 5}, ""},
        {"auto/5", {{"JOB_COMPLETION_INDEX", "4"}}, app::Shard{5, 5}, ""},
        {"auto/5", {{"JOB_COMPLETION_INDEX", "5"}}, std::nullopt, "not from 0 to 4"},
        {"auto", {{"JOB_COMPLETION_INDEX", "1"}}, std::nullopt, "give the count as --shard auto/N"},
        {"auto/2", {}, std::nullopt, "neither SLURM_ARRAY_TASK_ID nor JOB_COMPLETION_INDEX"},
    };
    for (const auto& c : cases) {
        // Labels failures with the text and, since the map is ordered by name, its alphabetically
        // first variable.
        SCOPED_TRACE(c.text + (c.vars.empty() ? std::string() : " with " + c.vars.begin()->first));
        // Looks names up in the case's map instead of the process environment, so real variables
        // cannot sway the result.
        const app::Environment environment = [&c](const std::string& name) -> std::optional<std::string> {
            const auto it = c.vars.find(name);
            return it == c.vars.end() ? std::nullopt : std::optional(it->second);
        };
        app::ShardError error;
        // The expected shares follow (ID - MIN) / STEP + 1: ID 20 with MIN 0 and STEP 10 is (20 -
        // 0) / 10 + 1 = 3 of 4, and ID 4 with MIN 1 is 4 of 4; a Kubernetes index runs from 0 to N
        // - 1, so index 4 with auto/5 is 5 of 5 and index 5 is refused.
        EXPECT_EQ(app::parseShard(c.text, environment, error), c.shard);
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
        // A share and an error message exclude each other: exactly one of them is produced.
        EXPECT_EQ(c.shard.has_value(), error.message.empty()) << error.message;
    }
}

// Every design falls to exactly one share, the shares are of about even size, and a design keeps its
// share whatever else the batch holds.
TEST(Shard, SplitsEveryKeyOnceAndEvenly)
{
    // With 4000 keys over 4 shares, each share should hold 1000, give or take 100.
    constexpr int kShares = 4, kKeys = 4000;
    std::array<int, kShares> sizes{};
    for (int i = 0; i < kKeys; ++i) {
        // Keys mimic nested paths: i = 123 gives "shows/12/design 123.swf", ten designs to a
        // folder.
        const std::string key = "shows/" + std::to_string(i / 10) + "/design " + std::to_string(i) + ".swf";
        int owners = 0;
        // Asks every share in turn; a key owned by none or by two shows up as owners != 1.
        for (int k = 1; k <= kShares; ++k)
            if (app::inShard(key, {k, kShares})) {
                ++owners;
                ++sizes[static_cast<size_t>(k - 1)];
            }
        EXPECT_EQ(owners, 1) << key;
    }
    for (const int size : sizes)
        EXPECT_NEAR(size, kKeys / kShares, kKeys / kShares / 10);
    // The hash is fixed by its definition (FNV-1a): machines of any kind agree.
    EXPECT_EQ(app::shardHash(""), 14695981039346656037ull);
    EXPECT_EQ(app::shardHash("a"), 0xaf63dc4c8601ec8cull);
}

TEST(BatchPlan, MovieIsUpToDateWhenNewerThanTheDesignAndEveryPicture)
{
    TempDir dir;
    const auto now = fs::file_time_type::clock::now();
    const fs::path design = dir.path() / "a.vmd", movie = dir.path() / "out" / "a.swf";
    // The movie must be strictly newer than the design and than every picture under the images
    // folder beside it, including one in a subfolder.
    touch(design, now - std::chrono::hours(3));
    EXPECT_FALSE(app::isUpToDate(design, movie)); // no movie yet
    // The movie two hours ahead is newer than the design, and no pictures exist yet.
    touch(movie, now + std::chrono::hours(2));
    EXPECT_TRUE(app::isUpToDate(design, movie));
    touch(dir.path() / "images" / "deep" / "p.gif", now + std::chrono::hours(3)); // a newer picture
    EXPECT_FALSE(app::isUpToDate(design, movie));
    // Moving the movie past the picture's three hours makes it current again.
    fs::last_write_time(movie, now + std::chrono::hours(4));
    EXPECT_TRUE(app::isUpToDate(design, movie));
    fs::last_write_time(design, now + std::chrono::hours(4)); // the same time is not newer
    EXPECT_FALSE(app::isUpToDate(design, movie));
}

// A picture or a design put in place with an old modification time (cp -p, tar, rsync -a, a restored
// backup) was still changed now: its change time says so, and the movie is made again.
TEST(BatchPlan, AFileRestoredWithAnOldTimeMakesTheMovieOutOfDate)
{
    TempDir dir;
    const auto now = fs::file_time_type::clock::now();
    const fs::path design = dir.path() / "a.vmd", movie = dir.path() / "out" / "a.swf";
    touch(design, now - std::chrono::hours(3));
    // The pause makes the movie's change time measurably later than the design's.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    touch(movie);
    ASSERT_TRUE(app::isUpToDate(design, movie));

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    touch(dir.path() / "images" / "late.gif", now - std::chrono::hours(5)); // copied with its old time
    // The picture's modification time is older than everything, yet its later change time alone
    // makes the movie stale.
    EXPECT_FALSE(app::isUpToDate(design, movie));
    EXPECT_GT(*app::lastChange(dir.path() / "images" / "late.gif"),
              *app::lastChange(movie)); // the change time is that of the copy
    // Drops the pictures so the second half checks the design by itself.
    fs::remove_all(dir.path() / "images");

    // A fresh movie is newer than the design in both times before the design is replaced.
    touch(movie);
    ASSERT_TRUE(app::isUpToDate(design, movie));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    touch(design, now - std::chrono::hours(5)); // a design from a backup
    EXPECT_FALSE(app::isUpToDate(design, movie));
}

TEST(BatchPlan, FindsDesignsAndRefusesDestinationsThatWouldClash)
{
    TempDir dir;
    const fs::path in = dir.path() / "in", out = dir.path() / "out";
    // Extensions match without regard to case and both .vmd and .vmx count as designs; notes.txt
    // is passed over.
    for (const char* name : {"b.vmd", "a.VMD", "sub/c.vmx", "sub/c.vmd", "sub/notes.txt", "z/d.Vmd"})
        touch(in / name);
    fs::create_directories(out / "z");
    fs::create_directories(dir.path() / "elsewhere");
    fs::create_directory_symlink(dir.path() / "elsewhere", out / "z" / "link"); // leads out of out/
    // The design sits in a real folder under in/, but its mirrored destination out/z/link/ passes
    // through the link.
    touch(in / "z" / "link" / "e.vmd");
    fs::create_directories(out / "b.swf"); // a folder where a movie should go
    // A FIFO named like a design is planned but refused.
    ASSERT_EQ(::mkfifo((in / "sub" / "pipe.vmd").c_str(), 0600), 0);

    app::BatchOptions options;
    // The same design by two ways, the same folder twice: one design each.
    options.sources = {in, in / "a.VMD", in};
    options.outputFolder = out;
    app::BatchPlan plan = app::planBatch(options);

    // Tasks come sorted by source path, bytewise: in/a.VMD precedes in/b.vmd and sub/c.vmd
    // precedes sub/c.vmx; of the two designs aiming at out/sub/c.swf, the first runs and the
    // second names it.
    const struct {
        const char* source;
        const char* destination;
        bool run;
        const char* error;
    } expected[] = {
        {"in/a.VMD", "out/a.swf", true, ""},
        {"in/b.vmd", "out/b.swf", false, "is not a regular file"},
        {"in/sub/c.vmd", "out/sub/c.swf", true, ""},
        {"in/sub/c.vmx", "out/sub/c.swf", false, "is also the destination of '"},
        {"in/sub/pipe.vmd", "out/sub/pipe.swf", false, "it is a FIFO, not a regular file"},
        {"in/z/d.Vmd", "out/z/d.swf", true, ""},
        {"in/z/link/e.vmd", "out/z/link/e.swf", false, "leads outside the output folder"},
    };
    const std::vector<app::BatchTask> tasks = prepared(plan);
    ASSERT_EQ(tasks.size(), std::size(expected));
    for (size_t i = 0; i < tasks.size(); ++i) {
        const app::BatchTask& t = tasks[i];
        SCOPED_TRACE(t.entry.source);
        EXPECT_EQ(t.entry.source, (dir.path() / expected[i].source).string());
        EXPECT_EQ(t.entry.destination, (dir.path() / expected[i].destination).string());
        EXPECT_EQ(t.run, expected[i].run);
        EXPECT_NE(t.entry.error.find(expected[i].error), std::string::npos) << t.entry.error;
        // position is the task's index in the whole plan.
        EXPECT_EQ(t.entry.position, i);
    }

    // A source that does not exist, or a named file that is not a design, stops planning with
    // BatchUsageError instead of becoming a refused task.
    app::BatchOptions missing;
    missing.sources = {in / "nothing"};
    missing.outputFolder = out;
    EXPECT_THROW(app::planBatch(missing), app::BatchUsageError);
    missing.sources = {in / "sub" / "notes.txt"};
    EXPECT_THROW(app::planBatch(missing), app::BatchUsageError);
}

TEST(BatchPlan, MoviesThatDifferOnlyInCaseAreNamed)
{
    TempDir dir;
    for (const char* name : {"B.vmd", "b.vmd", "c.vmd", "Sub/d.vmd", "sub/D.vmd"})
        touch(dir.path() / "in" / name);
    app::BatchOptions options;
    options.sources = {dir.path() / "in"};
    options.outputFolder = dir.path() / "out";
    app::BatchPlan plan = app::planBatch(options);
    const fs::path out = dir.path() / "out";
    // Destinations that differ only in letter case are listed as pairs in sorted order, B before b
    // and Sub before sub.
    EXPECT_EQ(plan.caseCollisions, (std::vector<app::CaseCollision>{
                                       {(out / "B.swf").string(), (out / "b.swf").string()},
                                       {(out / "Sub/d.swf").string(), (out / "sub/D.swf").string()}}));
    for (const app::BatchTask& t : prepared(plan))
        EXPECT_TRUE(t.run) << t.entry.source << ": a warning, not a refusal";
}

TEST(BatchPlan, JobsMayNotWriteOverADesignOrLeaveTheOutputFolder)
{
    TempDir dir;
    touch(dir.path() / "a.vmd");
    touch(dir.path() / "b.vmd");
    fs::create_directories(dir.path() / "out");
    // Each job line is -e, a design and a movie; the six jobs are checked in order, first without
    // and then with an output folder.
    std::ofstream(dir.path() / "jobs.txt") << "-e a.vmd b.vmd\n"
                                              "-e b.vmd out/b.swf\n"
                                              "-e b.vmd other.VMX\n"
                                              "-e a.vmd out/../x.swf\n"
                                              "-e a.vmd " +
                                                  (dir.path() / "abs.swf").string() +
                                                  "\n"
                                                  "-e a.vmd out/sub/a.swf\n";
    app::BatchOptions options;
    options.jobFiles = {dir.path() / "jobs.txt"};
    // The first and third jobs name a file with a design extension as the movie (other.VMX matches
    // without regard to case) and are always refused; the fourth and fifth, through .. and an
    // absolute path, are refused only once -o confines the movies to out/.
    const struct {
        bool run;
        const char* error;
    } free[] = {{false, "is named as a design file"},
                {true, ""},
                {false, "is named as a design file"},
                {true, ""},
                {true, ""},
                {true, ""}},
      confined[] = {{false, "is named as a design file"},       {true, ""},
                    {false, "is named as a design file"},       {false, "leads outside the output folder"},
                    {false, "leads outside the output folder"}, {true, ""}};
    for (const bool withOutput : {false, true}) {
        SCOPED_TRACE(withOutput ? "with -o out" : "without -o");
        if (withOutput)
            options.outputFolder = dir.path() / "out";
        app::BatchPlan plan = app::planBatch(options);
        const std::vector<app::BatchTask> tasks = prepared(plan);
        ASSERT_EQ(tasks.size(), 6u);
        for (size_t i = 0; i < tasks.size(); ++i) {
            const auto& want = withOutput ? confined[i] : free[i];
            EXPECT_EQ(tasks[i].run, want.run) << i;
            EXPECT_NE(tasks[i].entry.error.find(want.error), std::string::npos) << tasks[i].entry.error;
        }
    }
}

TEST(BatchPlan, TheReportMayNotReplaceAFileOfTheBatch)
{
    TempDir dir;
    touch(dir.path() / "in" / "a.vmd");
    std::ofstream(dir.path() / "jobs.txt") << "-e in/a.vmd out/j.swf\n";
    // Only a report path naming no file of the batch is accepted; the design, the movie planned
    // from it, the job's movie and the job file itself are each returned as the clash.
    const struct {
        fs::path report;
        std::optional<std::string> clash;
    } cases[] = {
        {dir.path() / "report.json", std::nullopt},
        {dir.path() / "in" / "a.vmd", (dir.path() / "in" / "a.vmd").string()},
        {dir.path() / "out" / "a.swf", (dir.path() / "out" / "a.swf").string()},
        {dir.path() / "out" / "j.swf", (dir.path() / "out" / "j.swf").string()},
        {dir.path() / "jobs.txt", (dir.path() / "jobs.txt").string()},
    };
    for (const auto& c : cases) {
        app::BatchOptions options;
        options.sources = {dir.path() / "in"};
        options.jobFiles = {dir.path() / "jobs.txt"};
        options.outputFolder = dir.path() / "out";
        options.report = c.report;
        EXPECT_EQ(app::planBatch(options).reportClash, c.clash) << c.report;
    }
}

// A shard keeps its share of the designs; every share plans the whole batch alike.
TEST(BatchPlan, ASharePlansTheWholeBatchAndKeepsItsDesigns)
{
    TempDir dir;
    for (int i = 0; i < 12; ++i)
        touch(dir.path() / "in" / ("d" + std::to_string(i) + ".vmd"));
    app::BatchOptions options;
    options.sources = {dir.path() / "in"};
    options.outputFolder = dir.path() / "out";
    // The whole batch, planned without a shard, gives the positions that each share's tasks must
    // map back to.
    app::BatchPlan whole = app::planBatch(options);
    std::set<std::string> seen;
    std::string fingerprint;
    // Three shares of 12 designs: each knows the whole size and the same fingerprint, and together
    // they hold every design exactly once.
    for (int k = 1; k <= 3; ++k) {
        options.shard = app::Shard{k, 3};
        app::BatchPlan share = app::planBatch(options);
        EXPECT_EQ(share.wholeSize(), 12u);
        // The first share sets the fingerprint the others must match.
        if (fingerprint.empty())
            fingerprint = share.fingerprint();
        EXPECT_EQ(share.fingerprint(), fingerprint);
        for (size_t i = 0; i < share.size(); ++i) {
            const app::BatchTask t = share.task(i);
            EXPECT_TRUE(seen.insert(t.entry.source).second) << t.entry.source;
            // A task's position looks up the same design in the unsharded plan.
            EXPECT_EQ(whole.task(t.entry.position).entry.source, t.entry.source);
        }
    }
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(whole.fingerprint(), fingerprint);
}

// A long job file costs the batch a few bytes a job, not the lines' names (some 200 bytes a job
// here): they wait in a temporary file, and the report's entries are written aside as the designs
// are settled. (A 100,000-line file once took 372 MB.)
TEST(BatchPlan, ALongJobFileCostsAFewBytesAJob)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer build's allocator keeps no count that mallinfo2 reads";
#endif
    constexpr int kJobs = 20'000;
    TempDir dir;
    {
        std::ofstream jobs(dir.path() / "jobs.txt");
        // Each line carries long quoted names with spaces, spread over a hundred folders.
        for (int i = 0; i < kJobs; ++i)
            jobs << "-e \"designs/folder " << i % 100 << "/the design numbered " << i
                 << ".vmd\" \"movies/folder " << i % 100 << "/the movie numbered " << i << ".swf\"\n";
    }
    app::BatchOptions options;
    options.jobFiles = {dir.path() / "jobs.txt"};
    // Counts the bytes malloc has handed out from its heap (uordblks) plus those in mmapped blocks
    // (hblkhd), as glibc's mallinfo2 reports them.
    const auto inUse = [] {
        const struct mallinfo2 info = ::mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // Measured after the options exist, so only the plan and the entries count.
    const std::size_t before = inUse();
    app::BatchPlan plan = app::planBatch(options);
    app::ReportEntries entries;
    for (size_t i = 0; i < plan.size(); ++i) {
        app::BatchTask task = plan.prepare(i);
        // Each entry gets an error string longer than its source, yet the budget below still has
        // to hold.
        task.entry.error = "cannot export " + task.entry.source + ": No such file or directory";
        entries.add(task.entry, false);
    }
    ASSERT_EQ(entries.size(), static_cast<size_t>(kJobs));
    // Growth over all jobs divided by 20000; 64 bytes a job allows about 1.28 MB in total.
    const std::size_t perJob = (inUse() - before) / kJobs;
    EXPECT_LE(perJob, 64u) << "bytes a job";
}

} // namespace
