// The batch's plan (which designs, which movies, which are refused or up to date),
// its report and its progress line.
#include <gtest/gtest.h>

#include "app/batch/BatchOptions.h"
#include "app/batch/BatchPlan.h"
#include "app/batch/BatchProgress.h"
#include "app/batch/BatchReport.h"
#include "support/DesignSamples.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

void touch(const fs::path& file, fs::file_time_type time = fs::file_time_type::clock::now())
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    fs::last_write_time(file, time);
}

TEST(BatchPlan, MovieIsUpToDateWhenNewerThanTheDesignAndEveryPicture)
{
    TempDir dir;
    const auto now = fs::file_time_type::clock::now();
    const fs::path design = dir.path() / "a.vmd", movie = dir.path() / "out" / "a.swf";
    touch(design, now - std::chrono::hours(3));
    EXPECT_FALSE(app::isUpToDate(design, movie)); // no movie yet
    touch(movie, now - std::chrono::hours(2));
    EXPECT_TRUE(app::isUpToDate(design, movie));
    touch(dir.path() / "images" / "deep" / "p.gif", now - std::chrono::hours(1)); // a newer picture
    EXPECT_FALSE(app::isUpToDate(design, movie));
    fs::last_write_time(movie, now);
    EXPECT_TRUE(app::isUpToDate(design, movie));
    fs::last_write_time(design, now); // the same time is not newer
    EXPECT_FALSE(app::isUpToDate(design, movie));
}

TEST(BatchPlan, FindsDesignsAndRefusesDestinationsThatWouldClash)
{
    TempDir dir;
    const fs::path in = dir.path() / "in", out = dir.path() / "out";
    for (const char* name : {"b.vmd", "a.VMD", "sub/c.vmx", "sub/c.vmd", "sub/notes.txt", "z/d.Vmd"})
        touch(in / name);
    fs::create_directories(out / "z");
    fs::create_directories(dir.path() / "elsewhere");
    fs::create_directory_symlink(dir.path() / "elsewhere", out / "z" / "link"); // leads out of out/
    touch(in / "z" / "link" / "e.vmd");
    fs::create_directories(out / "b.swf"); // a folder where a movie should go

    app::BatchOptions options;
    options.sources = {in, in / "a.VMD"};
    options.outputFolder = out;
    const app::BatchPlan plan = app::planBatch(options);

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
        {"in/z/d.Vmd", "out/z/d.swf", true, ""},
        {"in/z/link/e.vmd", "out/z/link/e.swf", false, "leads outside the output folder"},
        {"in/a.VMD", "out/a.swf", false, "is also the destination of"},
    };
    ASSERT_EQ(plan.tasks.size(), std::size(expected));
    for (size_t i = 0; i < plan.tasks.size(); ++i) {
        const app::BatchTask& t = plan.tasks[i];
        SCOPED_TRACE(t.entry.source);
        EXPECT_EQ(t.entry.source, (dir.path() / expected[i].source).string());
        EXPECT_EQ(t.entry.destination, (dir.path() / expected[i].destination).string());
        EXPECT_EQ(t.run, expected[i].run);
        EXPECT_NE(t.entry.error.find(expected[i].error), std::string::npos) << t.entry.error;
    }

    app::BatchOptions missing;
    missing.sources = {in / "nothing"};
    missing.outputFolder = out;
    EXPECT_THROW(app::planBatch(missing), app::BatchUsageError);
    missing.sources = {in / "sub" / "notes.txt"};
    EXPECT_THROW(app::planBatch(missing), app::BatchUsageError);
}

TEST(BatchPlan, AJobMayNotWriteOverADesign)
{
    TempDir dir;
    touch(dir.path() / "a.vmd");
    touch(dir.path() / "b.vmd");
    std::ofstream(dir.path() / "jobs.txt") << "-e a.vmd b.vmd\n-e b.vmd b.swf\n-e b.vmd other.VMX\n";
    app::BatchOptions options;
    options.jobFiles = {dir.path() / "jobs.txt"};
    const app::BatchPlan plan = app::planBatch(options);
    ASSERT_EQ(plan.tasks.size(), 3u);
    EXPECT_FALSE(plan.tasks[0].run);
    EXPECT_NE(plan.tasks[0].entry.error.find("is a design of this batch"), std::string::npos);
    EXPECT_TRUE(plan.tasks[1].run);
    EXPECT_FALSE(plan.tasks[2].run); // not a design of the batch, but one all the same
    EXPECT_NE(plan.tasks[2].entry.error.find("is named as a design file"), std::string::npos);
}

TEST(BatchReport, JsonHasAnEntryPerDesignAndCountsPerStatus)
{
    app::BatchOutcome outcome;
    app::BatchEntry ok{"/a.vmd", "/o/a.swf", app::BatchStatus::Ok, {}, "", 100, 2, 30, 0.5};
    app::BatchEntry warned{"/b.vmd", "/o/b.swf", app::BatchStatus::Warnings, {"w1"}, "", 90, 1, 1, 0.25};
    app::BatchEntry skipped{"/c.vmd", "/o/c.swf", app::BatchStatus::Skipped, {}, "", 80, {}, {}, 0};
    outcome.designs = {ok, warned, skipped};
    outcome.seconds = 1.5;
    EXPECT_TRUE(app::batchSucceeded(outcome));

    const nlohmann::ordered_json j = app::reportJson(outcome);
    EXPECT_EQ(j["designs"].size(), 3u);
    EXPECT_EQ(j["designs"][1]["status"], "warnings");
    EXPECT_EQ(j["designs"][1]["warnings"], nlohmann::json::array({"w1"}));
    EXPECT_TRUE(j["designs"][2]["scenes"].is_null());
    EXPECT_EQ(j["summary"],
              nlohmann::ordered_json::parse(R"({"ok":1,"warnings":1,"failed":0,"timeout":0,"crashed":0,
                                                      "skipped":1})"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : j["designs"][0].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"source", "destination", "status", "warnings", "error", "bytes",
                                              "scenes", "frames", "seconds"}));

    outcome.badJobLines.push_back({"jobs.txt", 3, "expected ..."});
    EXPECT_FALSE(app::batchSucceeded(outcome)); // a job line not run is not success
    outcome.badJobLines.clear();
    outcome.designs.push_back(
        {"/d.vmd", "/o/d.swf", app::BatchStatus::Timeout, {}, "cannot export", {}, {}, {}, 9});
    EXPECT_FALSE(app::batchSucceeded(outcome));
    EXPECT_EQ(app::summaryLines(outcome),
              std::vector<std::string>{"4 designs: 2 converted (1 with warnings), 1 failed (1 timed "
                                       "out, 0 crashed), 1 skipped as up to date, in 1.5 s"});
}

TEST(BatchReport, IsWrittenWholeOrNotAtAll)
{
    TempDir dir;
    app::BatchOutcome outcome;
    app::writeReport(outcome, dir.path() / "r.json");
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(dir.path() / "r.json"))["designs"].size(), 0u);
    EXPECT_THROW(app::writeReport(outcome, dir.path() / "no" / "r.json"), std::runtime_error);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1u); // no temporary file left
}

TEST(BatchProgress, LineFitsTheTerminal)
{
    EXPECT_EQ(app::progressLine(3, 200, 1, "arch/a.vmd", 75, 80),
              "vemo2swf: 3/200 done, 1 failed, 1:15, arch/a.vmd");
    const std::string line = app::progressLine(3, 200, 1, std::string(100, 'x') + "/end.vmd", 5, 60);
    EXPECT_EQ(line.size(), 59u);
    EXPECT_TRUE(line.ends_with("xx/end.vmd")) << line;
    EXPECT_NE(line.find(", ..."), std::string::npos) << line;
}

} // namespace
