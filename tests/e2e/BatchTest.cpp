// `vemo2swf --batch` and `--jobs` end to end: an archive the test makes (nested folders, an upper-case
// name, a damaged design, designs whose worker crashes or hangs), a job file, the report, the exit
// status, the skipping on a second run and the progress line on a terminal.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <map>
#include <pty.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

void copyShowcase(const fs::path& to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(e2e::showcase(), to);
}

void copyPictures(const fs::path& folder)
{
    fs::create_directories(folder / "images");
    for (const auto& e : fs::directory_iterator(e2e::showcase().parent_path() / "images"))
        fs::copy_file(e.path(), folder / "images" / e.path().filename());
}

// A worker that stands in for the program on some designs: it crashes, hangs (in a child of its own,
// which must end with it) or shows its memory limit; the others it hands to the real program.
fs::path writeWorker(const fs::path& folder)
{
    const fs::path script = folder / "worker.sh";
    std::ofstream(script)
        << "#!/bin/sh\n"
           "case \"$2\" in\n"
           "  *crash.vmd) kill -SEGV $$ ;;\n"
           "  *hang.vmd) sleep 600; exit 0 ;;\n"
           "  *limit.vmd) echo \"vemo2swf: cannot export '$2': limit $(ulimit -v)\"; exit 1 ;;\n"
           "esac\n"
           "exec "
        << e2e::quoted(VEMO_EXE) << " \"$@\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

// The report's entries by source, relative to folder.
std::map<std::string, json> entries(const fs::path& report, const fs::path& folder)
{
    std::map<std::string, json> byName;
    const json j = json::parse(e2e::slurp(report));
    for (const auto& d : j.at("designs"))
        byName[fs::path(d.at("source").get<std::string>()).lexically_relative(folder).string()] = d;
    return byName;
}

// Files left in folder that are neither designs, pictures, movies, reports nor scripts.
std::vector<std::string> leftovers(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(".vemo2swf-batch") || e.path().extension() == ".tmp" ||
            name.find(".json.") != std::string::npos)
            found.push_back(e.path().string());
    }
    return found;
}

class Batch : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = e2e::scratch("batch-" +
                           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        copyShowcase(dir / "arch" / "a.vmd");
        copyPictures(dir / "arch");
        copyShowcase(dir / "arch" / "sub" / "deeper" / "B.VMD");
        copyShowcase(dir / "arch" / "sub" / "crash.vmd");
        copyShowcase(dir / "arch" / "sub" / "hang.vmd");
        std::ofstream(dir / "arch" / "sub" / "broken.vmd") << "this is not a design file at all";
        std::ofstream(dir / "arch" / "sub" / "readme.txt") << "not a design";
        worker = writeWorker(dir);
    }

    fs::path dir, worker;
};

TEST_F(Batch, ArchiveGivesMoviesAReportAndSkipsWhatIsUpToDate)
{
    const std::vector<std::string> args = {
        "--batch",       "-j",       "2",           "--timeout", "3",  "--worker",
        worker.string(), "--report", "report.json", "arch",      "-o", "out"};
    const e2e::Run first = e2e::runProgram(VEMO_EXE, args, dir);
    EXPECT_EQ(first.status, 1) << first.err;
    EXPECT_EQ(first.err.find('\r'), std::string::npos) << "no progress line without a terminal";
    EXPECT_NE(first.err.find("vemo2swf: 5 designs: "), std::string::npos) << first.err;
    for (const auto& line :
         {std::string("vemo2swf: cannot export '") + (dir / "arch/sub/broken.vmd").string(),
          std::string("vemo2swf: cannot export '") + (dir / "arch/sub/crash.vmd").string() +
              "': the worker crashed (Segmentation fault)",
          std::string("vemo2swf: cannot export '") + (dir / "arch/sub/hang.vmd").string() +
              "': stopped after 3 s"})
        EXPECT_NE(first.err.find(line), std::string::npos) << line << "\n" << first.err;

    auto report = entries(dir / "report.json", dir);
    ASSERT_EQ(report.size(), 5u) << e2e::slurp(dir / "report.json");
    const json& a = report["arch/a.vmd"];
    EXPECT_TRUE(a["status"] == "ok" || a["status"] == "warnings") << a;
    EXPECT_EQ(a["destination"], (dir / "out/a.swf").string());
    EXPECT_EQ(a["bytes"], fs::file_size(dir / "out/a.swf"));
    EXPECT_GT(a["seconds"].get<double>(), 0);
    EXPECT_EQ(report["arch/sub/deeper/B.VMD"]["destination"], (dir / "out/sub/deeper/B.swf").string());
    EXPECT_EQ(report["arch/sub/broken.vmd"]["status"], "failed");
    EXPECT_NE(report["arch/sub/broken.vmd"]["error"].get<std::string>().find("cannot export '"),
              std::string::npos);
    EXPECT_EQ(report["arch/sub/crash.vmd"]["status"], "crashed");
    EXPECT_EQ(report["arch/sub/hang.vmd"]["status"], "timeout");
    EXPECT_TRUE(report["arch/sub/hang.vmd"]["bytes"].is_null());
    const json summary = json::parse(e2e::slurp(dir / "report.json"))["summary"];
    EXPECT_EQ(summary["crashed"], 1);
    EXPECT_EQ(summary["timeout"], 1);
    EXPECT_EQ(summary["skipped"], 0);

    EXPECT_TRUE(fs::exists(dir / "out/a.swf"));
    for (const char* never :
         {"out/sub/broken.swf", "out/sub/crash.swf", "out/sub/hang.swf", "out/sub/readme.swf"})
        EXPECT_FALSE(fs::exists(dir / never)) << never;
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    const std::string movie = e2e::slurp(dir / "out/a.swf");

    // Again: what is up to date is skipped, what failed is tried again.
    const e2e::Run second = e2e::runProgram(VEMO_EXE, args, dir);
    EXPECT_EQ(second.status, 1) << second.err;
    report = entries(dir / "report.json", dir);
    EXPECT_EQ(report["arch/a.vmd"]["status"], "skipped");
    EXPECT_EQ(report["arch/a.vmd"]["bytes"], movie.size());
    EXPECT_EQ(report["arch/sub/crash.vmd"]["status"], "crashed");
    EXPECT_EQ(e2e::slurp(dir / "out/a.swf"), movie);

    // A picture newer than the movie makes it out of date; --force converts all.
    fs::last_write_time(dir / "arch/images/bands.jpg",
                        fs::file_time_type::clock::now() + std::chrono::seconds(1));
    std::vector<std::string> onlyA = {"--batch", "--report", "report.json", "arch/a.vmd", "-o", "out"};
    EXPECT_EQ(e2e::runProgram(VEMO_EXE, onlyA, dir).status, 0);
    EXPECT_NE(entries(dir / "report.json", dir)["arch/a.vmd"]["status"], "skipped");
    fs::last_write_time(dir / "arch/images/bands.jpg",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(e2e::runProgram(VEMO_EXE, onlyA, dir).status, 0);
    EXPECT_EQ(entries(dir / "report.json", dir)["arch/a.vmd"]["status"], "skipped");
    onlyA.push_back("--force");
    EXPECT_EQ(e2e::runProgram(VEMO_EXE, onlyA, dir).status, 0);
    EXPECT_NE(entries(dir / "report.json", dir)["arch/a.vmd"]["status"], "skipped");
    EXPECT_EQ(e2e::slurp(dir / "out/a.swf"), movie); // the same bytes again
}

// The loader must find a design whose extension is upper case, as Windows archives hold them. With
// its pictures beside it (in the archive they are only beside a.vmd) it converts without a warning.
TEST_F(Batch, UpperCaseDesignIsConverted)
{
    copyPictures(dir / "arch" / "sub" / "deeper");
    const e2e::Run r = e2e::runProgram(
        VEMO_EXE, {"--batch", "arch/sub/deeper", "-o", "out", "--report", "report.json"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "out/B.swf"));
    EXPECT_EQ(entries(dir / "report.json", dir)["arch/sub/deeper/B.VMD"]["status"], "ok");
}

// A movie in place is replaced as a single export replaces it: a link at the destination stays a link
// and the file it leads to (inside the output folder) gets the movie, keeping its permission bits.
TEST_F(Batch, AMovieBehindALinkIsWrittenThroughIt)
{
    fs::create_directories(dir / "out" / "kept");
    std::ofstream(dir / "out" / "kept" / "B.swf") << "an old movie";
    fs::permissions(dir / "out" / "kept" / "B.swf", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("kept/B.swf", dir / "out" / "B.swf");
    const e2e::Run r = e2e::runProgram(VEMO_EXE, {"--batch", "--force", "arch/sub/deeper", "-o", "out"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "out" / "B.swf"));
    EXPECT_EQ(e2e::slurp(dir / "out" / "kept" / "B.swf").substr(1, 2), "WS") << "a movie now";
    EXPECT_EQ(fs::status(dir / "out" / "kept" / "B.swf").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

TEST_F(Batch, JobFileWithQuotedPathsACommentAndABadLine)
{
    copyShowcase(dir / "jobs" / "my designs" / "x y.vmd");
    std::ofstream(dir / "jobs" / "jobs.txt") << "# the old export script, one line an export\r\n"
                                                "-e \"../arch/a.vmd\" \"movies/with space/a b.swf\"\r\n"
                                                "\r\n"
                                                "-e \"my designs/x y.vmd\" mo\"vies/x y\".swf\r\n"
                                                "-e only-a-source.vmd\r\n"
                                                "-e missing.vmd missing.swf\r\n";
    const e2e::Run r =
        e2e::runProgram(VEMO_EXE, {"--jobs", "jobs/jobs.txt", "--report", "report.json", "-j", "2"}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("vemo2swf: jobs/jobs.txt:5: expected -e \"source\" \"destination\", found 2 tokens"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(dir / "jobs/movies/with space/a b.swf"));
    EXPECT_TRUE(fs::exists(dir / "jobs/movies/x y.swf"));
    const json report = json::parse(e2e::slurp(dir / "report.json"));
    ASSERT_EQ(report["designs"].size(), 3u);
    EXPECT_EQ(report["designs"][0]["source"], (dir / "arch/a.vmd").string());
    EXPECT_EQ(report["designs"][2]["status"], "failed");
    EXPECT_EQ(report["badJobLines"][0]["line"], 5);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

TEST_F(Batch, UsageErrorsExitWithTwo)
{
    const std::vector<std::vector<std::string>> wrong = {{"--batch", "arch"},
                                                         {"--batch", "nothing-here", "-o", "out"},
                                                         {"--jobs", "no-such-jobs.txt"},
                                                         {"--batch", "arch", "-o", "out", "-j", "none"}};
    for (const auto& args : wrong) {
        const e2e::Run r = e2e::runProgram(VEMO_EXE, args, dir);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_TRUE(r.err.starts_with("vemo2swf: ")) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(Batch, MemoryLimitReachesTheWorker)
{
    copyShowcase(dir / "limit" / "limit.vmd");
    const e2e::Run r = e2e::runProgram(
        VEMO_EXE, {"--batch", "limit", "-o", "out", "--memory-limit", "300", "--worker", worker.string()},
        dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("limit 307200"), std::string::npos) << r.err; // KiB, as ulimit -v says
}

// The progress line, read through a pseudo-terminal: drawn in place and cleared before the summary.
TEST_F(Batch, ProgressLineOnATerminal)
{
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0)
            _exit(99);
        ::execl(VEMO_EXE, VEMO_EXE, "--batch", "arch/a.vmd", "arch/sub/crash.vmd", "-o", "out", "-j", "1",
                nullptr);
        _exit(98);
    }
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, static_cast<size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(terminal);
    EXPECT_TRUE(WIFEXITED(status)) << seen;
    EXPECT_NE(seen.find("\rvemo2swf: 0/2 done, 0 failed, 0:00, arch/a.vmd\x1b[K"), std::string::npos) << seen;
    EXPECT_NE(seen.find("\rvemo2swf: 1/2 done, 0 failed, "), std::string::npos) << seen;
    EXPECT_NE(seen.find("\r\x1b[Kvemo2swf: 2 designs: "), std::string::npos) << seen;
}

} // namespace
