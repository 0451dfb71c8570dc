// `vemo2swf --batch` and `--jobs` end to end: an archive the test makes (nested folders, an upper-case
// name, a damaged design, designs whose worker crashes or hangs), a job file, the report, the exit
// status, the skipping on a second run, the progress line on a terminal, and what an archive or a
// command line may hold that must cost no file.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

#include "model/DesignLayer.h"
#include "model/ImageActor.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/Scene.h"
#include "support/GifWriter.h"
#include "support/StressDesign.h"
#include "ufos/Pobject.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The worker crashes on crash.vmd and hangs on hang.vmd (a test hook of the worker alone).
const std::vector<std::string> kFaults = {"VEMO_WORKER_FAULTS=crash:crash.vmd hang:hang.vmd"};

void copyShowcase(const fs::path& to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(e2e::showcase(), to, fs::copy_options::overwrite_existing);
}

void copyPictures(const fs::path& folder)
{
    fs::create_directories(folder / "images");
    for (const auto& e : fs::directory_iterator(e2e::showcase().parent_path() / "images"))
        fs::copy_file(e.path(), folder / "images" / e.path().filename());
}

// A design of one scene showing one picture, saved as `file`.
void writePictureDesign(const fs::path& file, const std::string& picture)
{
    auto production = std::make_unique<model::Production>();
    production->setSize(200, 200);
    auto scene = std::make_unique<model::Scene>(production.get());
    scene->setName("Scene 1");
    scene->setDuration(200);
    auto actor = std::make_unique<model::ImageActor>();
    actor->setFileName(picture);
    actor->setSize(100, 100, model::kSetAdd);
    scene->mainLayer()->addActor(std::move(actor));
    production->insertScene(std::move(scene), -1);
    model::ProductionManager manager;
    manager.setProduction(std::move(production));
    ASSERT_TRUE(manager.saveFile(file.string(), ufos::kDesignSignature));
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

// The program started in folder without waiting for it; its standard error goes to err.
pid_t startProgram(const std::vector<std::string>& args, const fs::path& folder, const fs::path& err,
                   const std::vector<std::string>& environment = {})
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            _exit(99);
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDERR_FILENO);
        for (const auto& setting : environment)
            ::putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv{const_cast<char*>(VEMO_EXE)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(VEMO_EXE, argv.data());
        _exit(98);
    }
    return pid;
}

// Waits until `ready` holds, at most 60 s.
bool waitFor(const std::function<bool()>& ready)
{
    for (int i = 0; i < 6000; ++i) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The processes whose parent is pid.
std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == pid && state != 'Z')
            children.push_back(std::stoi(name));
    }
    return children;
}

bool isRunning(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
}

// The id of a process that has ended.
pid_t goneProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        _exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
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
    }

    fs::path dir;
};

TEST_F(Batch, ArchiveGivesMoviesAReportAndSkipsWhatIsUpToDate)
{
    const std::vector<std::string> args = {"--batch",  "-j",          "2",    "--timeout", "3",
                                           "--report", "report.json", "arch", "-o",        "out"};
    const e2e::Run first = e2e::runProgram(VEMO_EXE, args, dir, kFaults);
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
    EXPECT_EQ(a["scenes"], 4);
    EXPECT_EQ(a["frames"], 172);
    EXPECT_GT(a["seconds"].get<double>(), 0);
    EXPECT_EQ(report["arch/sub/deeper/B.VMD"]["destination"], (dir / "out/sub/deeper/B.swf").string());
    EXPECT_EQ(report["arch/sub/broken.vmd"]["status"], "failed");
    EXPECT_NE(report["arch/sub/broken.vmd"]["error"].get<std::string>().find("cannot export '"),
              std::string::npos);
    EXPECT_EQ(report["arch/sub/crash.vmd"]["status"], "crashed");
    EXPECT_EQ(report["arch/sub/hang.vmd"]["status"], "timeout");
    EXPECT_TRUE(report["arch/sub/hang.vmd"]["bytes"].is_null());
    const json whole = json::parse(e2e::slurp(dir / "report.json"));
    EXPECT_EQ(whole["summary"]["crashed"], 1);
    EXPECT_EQ(whole["summary"]["timeout"], 1);
    EXPECT_EQ(whole["summary"]["skipped"], 0);
    EXPECT_EQ(whole["interrupted"], false);

    EXPECT_TRUE(fs::exists(dir / "out/a.swf"));
    for (const char* never :
         {"out/sub/broken.swf", "out/sub/crash.swf", "out/sub/hang.swf", "out/sub/readme.swf"})
        EXPECT_FALSE(fs::exists(dir / never)) << never;
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    const std::string movie = e2e::slurp(dir / "out/a.swf");

    // Again: what is up to date is skipped (keeping what the last report said of it), what failed is
    // tried again.
    const e2e::Run second = e2e::runProgram(VEMO_EXE, args, dir, kFaults);
    EXPECT_EQ(second.status, 1) << second.err;
    report = entries(dir / "report.json", dir);
    EXPECT_EQ(report["arch/a.vmd"]["status"], "skipped");
    EXPECT_EQ(report["arch/a.vmd"]["bytes"], movie.size());
    EXPECT_EQ(report["arch/a.vmd"]["scenes"], 4);
    EXPECT_EQ(report["arch/a.vmd"]["frames"], 172);
    EXPECT_EQ(report["arch/sub/deeper/B.VMD"]["warnings"].size(), 4u) << "its four missing pictures";
    EXPECT_EQ(report["arch/sub/crash.vmd"]["status"], "crashed");
    EXPECT_EQ(e2e::slurp(dir / "out/a.swf"), movie);

    // A picture changed since the movie makes it out of date, then the movie is up to date again;
    // --force converts all.
    fs::last_write_time(dir / "arch/images/bands.jpg",
                        fs::file_time_type::clock::now() + std::chrono::seconds(1));
    std::vector<std::string> onlyA = {"--batch", "--report", "report.json", "arch/a.vmd", "-o", "out"};
    EXPECT_EQ(e2e::runProgram(VEMO_EXE, onlyA, dir).status, 0);
    EXPECT_NE(entries(dir / "report.json", dir)["arch/a.vmd"]["status"], "skipped");
    fs::last_write_time(dir / "arch/images/bands.jpg",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(e2e::runProgram(VEMO_EXE, onlyA, dir).status, 0);
    EXPECT_NE(entries(dir / "report.json", dir)["arch/a.vmd"]["status"], "skipped")
        << "its time was set back, which changed it all the same";
    EXPECT_EQ(e2e::runProgram(VEMO_EXE, onlyA, dir).status, 0);
    EXPECT_EQ(entries(dir / "report.json", dir)["arch/a.vmd"]["status"], "skipped");
    onlyA.push_back("--force");
    EXPECT_EQ(e2e::runProgram(VEMO_EXE, onlyA, dir).status, 0);
    EXPECT_NE(entries(dir / "report.json", dir)["arch/a.vmd"]["status"], "skipped");
    EXPECT_EQ(e2e::slurp(dir / "out/a.swf"), movie); // the same bytes again
}

// Pictures put in place later with their old times (cp -p, tar, rsync -a): the re-run sees that
// they changed and makes the movie again, now with the pictures.
TEST_F(Batch, PicturesAddedWithOldTimesAreSeen)
{
    copyShowcase(dir / "late" / "show.vmd");
    const std::vector<std::string> args = {"--batch", "late", "-o", "out", "--report", "report.json"};
    EXPECT_EQ(e2e::runProgram(VEMO_EXE, args, dir).status, 0);
    const std::string redBoxes = e2e::slurp(dir / "out/show.swf");
    EXPECT_EQ(entries(dir / "report.json", dir)["late/show.vmd"]["status"], "warnings");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    copyPictures(dir / "late");
    for (const auto& e : fs::directory_iterator(dir / "late" / "images"))
        fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    EXPECT_EQ(e2e::runProgram(VEMO_EXE, args, dir).status, 0);
    EXPECT_EQ(entries(dir / "report.json", dir)["late/show.vmd"]["status"], "ok");
    EXPECT_NE(e2e::slurp(dir / "out/show.swf"), redBoxes);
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
                                                "-e missing.vmd missing.swf\r\n"
                                                "-e \"my designs/x y.vmd\" trunc"
                                             << '\0' << "ated.swf\n";
    const e2e::Run r =
        e2e::runProgram(VEMO_EXE, {"--jobs", "jobs/jobs.txt", "--report", "report.json", "-j", "2"}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("vemo2swf: jobs/jobs.txt:5: expected -e \"source\" \"destination\", found 2 tokens"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("vemo2swf: jobs/jobs.txt:7: the line holds a NUL byte"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "jobs/movies/with space/a b.swf"));
    EXPECT_TRUE(fs::exists(dir / "jobs/movies/x y.swf"));
    EXPECT_FALSE(fs::exists(dir / "jobs/trunc")) << "no movie under the name cut at the NUL byte";
    const json report = json::parse(e2e::slurp(dir / "report.json"));
    ASSERT_EQ(report["designs"].size(), 3u);
    EXPECT_EQ(report["designs"][0]["source"], (dir / "arch/a.vmd").string());
    EXPECT_EQ(report["designs"][2]["status"], "failed");
    EXPECT_EQ(report["badJobLines"][0]["line"], 5);
    EXPECT_EQ(report["badJobLines"][1]["line"], 7);
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

// With an output folder, a job line may not lead out of it; without one, a job's destination is
// taken as written.
TEST_F(Batch, JobLinesMayNotLeaveTheOutputFolder)
{
    std::ofstream(dir / "jobs.txt") << "-e arch/a.vmd out/inside.swf\n"
                                       "-e arch/a.vmd out/../outside.swf\n"
                                       "-e arch/a.vmd "
                                    << (dir / "absolute.swf").string() << "\n";
    const e2e::Run confined = e2e::runProgram(VEMO_EXE, {"--jobs", "jobs.txt", "-o", "out"}, dir);
    EXPECT_EQ(confined.status, 1) << confined.err;
    EXPECT_TRUE(fs::exists(dir / "out/inside.swf"));
    EXPECT_FALSE(fs::exists(dir / "outside.swf"));
    EXPECT_FALSE(fs::exists(dir / "absolute.swf"));
    EXPECT_NE(confined.err.find("the destination '" + (dir / "outside.swf").string() +
                                "' leads outside the output folder"),
              std::string::npos)
        << confined.err;

    const e2e::Run free = e2e::runProgram(VEMO_EXE, {"--jobs", "jobs.txt"}, dir);
    EXPECT_EQ(free.status, 0) << free.err;
    EXPECT_TRUE(fs::exists(dir / "outside.swf"));
    EXPECT_TRUE(fs::exists(dir / "absolute.swf"));
}

// A movie that cannot be written is found before its design is read: the design's missing pictures
// are never looked for, and the other job goes on.
TEST_F(Batch, AMovieThatCannotBeWrittenFailsBeforeItsDesignIsRead)
{
    std::ofstream(dir / "jobs.txt") << "-e arch/sub/deeper/B.VMD /sys/vemo2swf-test.swf\n"
                                       "-e arch/sub/deeper/B.VMD /sys/vemo2swf-test/B.swf\n"
                                       "-e arch/a.vmd out/a.swf\n";
    const e2e::Run r = e2e::runProgram(VEMO_EXE, {"--jobs", "jobs.txt", "--report", "report.json"}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.find("vemo2swf: warning: "), std::string::npos) << r.err;
    const json report = json::parse(e2e::slurp(dir / "report.json"));
    ASSERT_EQ(report["designs"].size(), 3u);
    const char* says[] = {"cannot create '/sys/vemo2swf-test.swf': ",
                          "cannot create the folder '/sys/vemo2swf-test': "};
    for (size_t i = 0; i < 2; ++i) {
        const json& d = report["designs"][i];
        EXPECT_EQ(d["status"], "failed") << d;
        EXPECT_NE(d["error"].get<std::string>().find(says[i]), std::string::npos) << d;
        EXPECT_EQ(d["warnings"].size(), 0u) << d;
    }
    EXPECT_TRUE(fs::exists(dir / "out/a.swf"));
}

TEST_F(Batch, UsageErrorsExitWithTwo)
{
    const std::vector<std::vector<std::string>> wrong = {{"--batch", "arch"},
                                                         {"--batch", "nothing-here", "-o", "out"},
                                                         {"--jobs", "no-such-jobs.txt"},
                                                         {"--batch", "arch", "-o", "out", "-j", "none"},
                                                         {"--jobs", "/dev/zero", "-o", "out"},
                                                         {"--batch", "arch", "-o", "out", "--shard", "auto"}};
    for (const auto& args : wrong) {
        const e2e::Run r = e2e::runProgram(VEMO_EXE, args, dir);
        EXPECT_EQ(r.status, 2) << args[1] << " " << r.err;
        EXPECT_TRUE(r.err.starts_with("vemo2swf: ")) << r.err;
    }
    EXPECT_NE(e2e::runProgram(VEMO_EXE, wrong[4], dir).err.find("is longer than 65536 bytes"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// A report that would cost a file, or could not be written, is refused before anything is written.
TEST_F(Batch, AReportThatWouldCostAFileIsRefusedFirst)
{
    std::ofstream(dir / "jobs.txt") << "-e arch/a.vmd movies/j.swf\n";
    const std::string design = e2e::slurp(dir / "arch/a.vmd"),
                      picture = e2e::slurp(dir / "arch/images/bands.jpg");
    const struct {
        fs::path folder;
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        // `cd arch && vemo2swf --batch --report *.vmd -o ../out`: the shell put a design after --report.
        {dir / "arch",
         {"--batch", "--report", "a.vmd", "sub/hang.vmd", "-o", "../out"},
         "over a design file"},
        {dir,
         {"--batch", "--report", "out/a.swf", "arch/a.vmd", "-o", "out"},
         "which the batch reads or writes"},
        {dir, {"--jobs", "jobs.txt", "--report", "jobs.txt"}, "which the batch reads or writes"},
        {dir, {"--batch", "--report", "arch/images/bands.jpg", "arch/a.vmd", "-o", "out"}, "not a report"},
        {dir,
         {"--batch", "--report", "/nonexistent/r.json", "arch/a.vmd", "-o", "out"},
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        const std::string what = c.args[2];
        SCOPED_TRACE(what);
        const e2e::Run r = e2e::runProgram(VEMO_EXE, c.args, c.folder);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out")) << "nothing written";
        EXPECT_FALSE(fs::exists(dir / "movies")) << "nothing written";
        EXPECT_EQ(e2e::slurp(dir / "arch/a.vmd"), design);
        EXPECT_EQ(e2e::slurp(dir / "arch/images/bands.jpg"), picture);
        EXPECT_EQ(e2e::slurp(dir / "jobs.txt"), "-e arch/a.vmd movies/j.swf\n");
    }
}

// Names as an old archive holds them: Windows-1252 bytes, escape sequences, a FIFO named as a design,
// the same folder named twice, names that differ only in case.
TEST_F(Batch, EveryNameOfAnArchiveIsKeptAndShownSafely)
{
    const std::string latin = "Pr\xE9sentation";
    copyShowcase(dir / "mix" / (latin + ".vmd"));
    copyShowcase(dir / "mix" / "B.vmd");
    copyShowcase(dir / "mix" / "b.vmd");
    std::ofstream(dir / "mix" / "evil\x1b]0;PWNED\x07.vmd") << "broken";
    ASSERT_EQ(::mkfifo((dir / "mix" / "pipe.vmd").c_str(), 0600), 0);
    const e2e::Run r =
        e2e::runProgram(VEMO_EXE, {"--batch", "mix", "mix", "-o", "out", "--report", "report.json"}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(fs::exists(dir / "out" / (latin + ".swf")));
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no escape byte reaches the terminal: " << r.err;
    EXPECT_NE(r.err.find("evil\\x1B]0;PWNED\\x07.vmd"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("pipe.vmd': it is a FIFO, not a regular file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vemo2swf: warning: the movies '" + (dir / "out/B.swf").string() + "' and '" +
                         (dir / "out/b.swf").string() + "' differ only in letter case"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("is also the destination"), std::string::npos) << "mix twice is one: " << r.err;

    const json report = json::parse(e2e::slurp(dir / "report.json"));
    ASSERT_EQ(report["designs"].size(), 5u) << report.dump(1);
    std::map<std::string, json> byName;
    for (const auto& d : report["designs"])
        byName[fs::path(d["source"].get<std::string>()).filename().string()] = d;
    const json& shown = byName["Pr\\xE9sentation.vmd"];
    EXPECT_EQ(shown["status"], "warnings") << report.dump(1); // its pictures are not beside it
    EXPECT_EQ(shown["sourceBytes"], "" + (dir / "mix").string() + "/Pr%E9sentation.vmd");
    EXPECT_EQ(byName["pipe.vmd"]["status"], "failed");
    EXPECT_EQ(byName["evil\x1b]0;PWNED\x07.vmd"]["status"], "failed");
    EXPECT_EQ(report["caseCollisions"][0][0], (dir / "out/B.swf").string());
    EXPECT_TRUE(fs::exists(dir / "out/B.swf"));
    EXPECT_TRUE(fs::exists(dir / "out/b.swf"));
}

TEST_F(Batch, MemoryLimitIsNamedWhenReached)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer build reserves more address space than any limit allows";
#endif
    // The export holds the movie's bytes only a block at a time, so a design needs much memory only
    // for a large picture: 6000 x 6000 pixels (a few kilobytes of GIF) are 36 MB of pixels, held
    // twice while the bitmap is made.
    fs::create_directories(dir / "big/images");
    testimg::GifPicture picture;
    picture.width = 6000;
    picture.height = 6000;
    picture.pixels.assign(36'000'000, 0);
    const std::vector<std::uint8_t> gif = testimg::simpleGif(picture, {{200, 30, 30}, {30, 30, 200}});
    std::ofstream(dir / "big/images/huge.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    writePictureDesign(dir / "big/huge.vmd", "images\\huge.gif");
    const e2e::Run r = e2e::runProgram(
        VEMO_EXE, {"--batch", "big", "arch/a.vmd", "-o", "out", "--memory-limit", "60", "--report", "r.json"},
        dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("huge.vmd': the memory limit of 60 MB was reached (see --memory-limit)"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "out/a.swf")) << "the other design goes on";
    EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
}

// Ctrl-C, SIGTERM and a closed terminal (SIGHUP): the workers end, the report says what was done and
// that the batch was interrupted (an older report does not stay), and the status says which.
TEST_F(Batch, AnInterruptedBatchWritesItsReport)
{
    const struct {
        int signal;
        int status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        fs::remove_all(dir / "out");
        std::ofstream(dir / "report.json") << "{\"designs\": [], \"an older report\": true}";
        const pid_t batch = startProgram(
            {"--batch", "arch/a.vmd", "arch/sub/hang.vmd", "-j", "1", "-o", "out", "--report", "report.json"},
            dir, dir / "err.txt", kFaults);
        ASSERT_TRUE(waitFor([&] { return fs::exists(dir / "out/a.swf") && !childrenOf(batch).empty(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::vector<pid_t> workers = childrenOf(batch);
        ::kill(batch, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(batch, &status, 0), batch);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << e2e::slurp(dir / "err.txt");
        for (const pid_t w : workers)
            EXPECT_FALSE(isRunning(w)) << "worker " << w;
        const json report = json::parse(e2e::slurp(dir / "report.json"));
        EXPECT_EQ(report["interrupted"], true);
        EXPECT_FALSE(report.contains("an older report"));
        ASSERT_EQ(report["designs"].size(), 1u) << report.dump(1);
        EXPECT_EQ(report["designs"][0]["source"], (dir / "arch/a.vmd").string());
        EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
    }
}

// kill -9 of the batch: its workers die with it, and a later batch clears what they left.
TEST_F(Batch, AKilledBatchTakesItsWorkersAlongAndALaterOneClearsUp)
{
    const pid_t batch =
        startProgram({"--batch", "arch/sub/hang.vmd", "-o", "out"}, dir, dir / "err.txt", kFaults);
    ASSERT_TRUE(waitFor([&] { return !childrenOf(batch).empty(); }));
    const std::vector<pid_t> workers = childrenOf(batch);
    ::kill(batch, SIGKILL);
    ::waitpid(batch, nullptr, 0);
    for (const pid_t w : workers)
        EXPECT_TRUE(waitFor([w] { return !isRunning(w); })) << "worker " << w << " outlived its batch";

    // What a killed batch leaves: a worker's temporary file and an older version's private folder.
    const pid_t gone = goneProcess();
    const std::string stale = ".a.swf." + std::to_string(gone) + ".0.tmp";
    const std::string live = ".a.swf." + std::to_string(::getpid()) + ".0.tmp";
    const std::string oldFolder = ".vemo2swf-batch-" + std::to_string(gone) + "-3";
    fs::create_directories(dir / "out" / oldFolder);
    std::ofstream(dir / "out" / oldFolder / "a.swf") << "a whole movie";
    std::ofstream(dir / "out" / stale) << "half a movie";
    std::ofstream(dir / "out" / live) << "being written by a process that runs";
    const e2e::Run r = e2e::runProgram(VEMO_EXE, {"--batch", "arch/a.vmd", "-o", "out"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out" / stale));
    EXPECT_FALSE(fs::exists(dir / "out" / oldFolder));
    EXPECT_TRUE(fs::exists(dir / "out" / live));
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
