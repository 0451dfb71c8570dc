// A batch's workers stay and export one design after the other: every movie is the movie `-e` writes
// for that design alone, warnings included; a worker that crashes costs only its design; and the
// shares of a sharded batch, merged, are the batch one machine runs.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

#include "model/ProductionManager.h"
#include "model/Scene.h"
#include "model/StreamClasses.h"
#include "model/TextActor.h"
#include "support/DesignSamples.h"
#include "support/StressDesign.h"
#include "ufos/Pobject.h"

#include <nlohmann/json.hpp>

#include <map>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Saves under the path minus its last four characters, which for every caller here is ".vmd". A
// failed save makes ASSERT_TRUE return from this helper only, so the test goes on and fails later
// on the missing file.
void save(std::unique_ptr<model::Production> production, const fs::path& file)
{
    model::registerStreamClasses();
    model::ProductionManager manager;
    manager.setProduction(std::move(production));
    const std::string path = file.string();
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(manager.save(path.substr(0, path.size() - 4), ufos::kDesignSignature)) << path;
}

// A scene with a line of text in a face that no machine has: its export warns of the face.
std::unique_ptr<model::Production> textInAMissingFace(const std::string& text)
{
    auto p = std::make_unique<model::Production>();
    p->setSize(320, 200);
    auto scene = std::make_unique<model::Scene>(p.get());
    scene->setName("Words");
    scene->setDuration(400);
    auto actor = std::make_unique<model::TextActor>(10, 10, 200, 40, 0x000000, text);
    platform::LogFont font = model::TextActor::defaultFont();
    // The test of the batch looks for this exact face name in each design's warnings.
    font.setFace("Vemo Batch Missing Face");
    font.height = 20;
    actor->setFont(font);
    scene->mainLayer()->addActor(std::move(actor));
    p->insertScene(std::move(scene), -1);
    return p;
}

// The warnings of a single export, as it printed them.
std::vector<std::string> printedWarnings(const std::string& err)
{
    std::vector<std::string> warnings;
    std::istringstream lines(err);
    // Keeps only lines that carry the warning prefix, cut after its 19 characters: "vemo2swf:
    // warning: font ..." gives "font ...". Order is kept, so it can be compared with the report's
    // list.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("vemo2swf: warning: "))
            warnings.push_back(line.substr(19));
    return warnings;
}

// The report's designs without their times (which no two runs share).
json timeless(json report)
{
    // The per-design and total times are dropped. So is mergedShards, so that a merged report and
    // the one machine's report can compare equal; erasing a key that is absent leaves the object
    // as it was.
    for (auto& d : report["designs"])
        d.erase("seconds");
    report.erase("seconds");
    report.erase("mergedShards");
    return report;
}

class BatchWorkers : public ::testing::Test {
protected:
    // Each test gets its own scratch directory, named after the test. It holds an archive of six
    // designs: the showcase with its images, the same showcase in a folder without them, a menu
    // production, two designs in the missing face and a stress design.
    void SetUp() override
    {
        dir = e2e::scratch("batch-workers-" +
                           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        arch = dir / "arch";
        fs::create_directories(arch / "images");
        fs::copy_file(e2e::showcase(), arch / "a-example.vmd");
        for (const auto& e : fs::directory_iterator(e2e::showcase().parent_path() / "images"))
            fs::copy_file(e.path(), arch / "images" / e.path().filename());
        fs::create_directories(arch / "b-no-pictures");
        fs::copy_file(e2e::showcase(), arch / "b-no-pictures" / "example.vmd");
        save(testsupport::productionWithMenu(), arch / "c-every-kind.vmd");
        save(textInAMissingFace("first"), arch / "d-face.vmd");
        save(textInAMissingFace("second"), arch / "e-face.vmd");
        stress::writeStressDesign({2, 30, 12}, (arch / "f-stress.vmd").string());
    }

    // Lists every .vmd under the archive, recursing into subfolders and sorted, as the list of
    // designs a batch is expected to cover.
    std::vector<fs::path> designs() const
    {
        std::vector<fs::path> found;
        for (const auto& e : fs::recursive_directory_iterator(arch))
            if (e.path().extension() == ".vmd")
                found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    // dir is the working directory of every run, which is why the arguments name "arch", "out" and
    // the report files relative to it.
    fs::path dir, arch;
};

TEST_F(BatchWorkers, EveryMovieIsTheMovieASingleExportWrites)
{
    // The whole check runs twice: once in the default environment and once with a font
    // configuration file that cannot be read.
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{},
          std::vector<std::string>{"VEMO_FONTCONFIG_FILE=/nonexistent/fonts.conf"}}) {
        SCOPED_TRACE(environment.empty() ? "our font rules" : "font rules that cannot be read");
        // Old outputs are removed so the second pass cannot pass on the first pass's movies.
        fs::remove_all(dir / "out");
        fs::remove_all(dir / "single");
        // One worker exports every design in turn, so that anything one left behind would show.
        const e2e::Run batch =
            e2e::runProgram(VEMO_EXE, {"--batch", "arch", "-o", "out", "-j", "1", "--report", "report.json"},
                            dir, environment);
        EXPECT_EQ(batch.status, 0) << batch.err;
        const json report = json::parse(e2e::slurp(dir / "report.json"));
        std::map<std::string, json> bySource;
        for (const auto& d : report["designs"])
            bySource[d["source"].get<std::string>()] = d;
        // One report entry per design found, keyed by its source path; the lookups below use the
        // same full paths.
        ASSERT_EQ(bySource.size(), designs().size());

        for (const fs::path& design : designs()) {
            const fs::path relative = design.lexically_relative(arch);
            SCOPED_TRACE(relative.string());
            const fs::path movie = dir / "out" / fs::path(relative).replace_extension(".swf");
            const fs::path alone = dir / "single" / fs::path(relative).replace_extension(".swf");
            fs::create_directories(alone.parent_path());
            const e2e::Run single =
                e2e::runProgram(VEMO_EXE, {"-e", design.string(), alone.string()}, dir, environment);
            ASSERT_EQ(single.status, 0) << single.err;
            // The batch movie and the one written by a lone `-e` run must be equal byte for byte.
            EXPECT_TRUE(e2e::slurp(movie) == e2e::slurp(alone)) << "the movies differ";
            const json& entry = bySource[design.string()];
            // The report's warnings must be the ones the lone export printed, in the same order
            // and with the prefix removed.
            EXPECT_EQ(entry["warnings"].get<std::vector<std::string>>(), printedWarnings(single.err));
            EXPECT_EQ(entry["bytes"], fs::file_size(alone));
        }
        // Each design with the missing face says so, not only the first.
        for (const char* face : {"d-face.vmd", "e-face.vmd"}) {
            const auto warnings =
                bySource[(arch / face).string()]["warnings"].get<std::vector<std::string>>();
            EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
                return w.starts_with("font 'Vemo Batch Missing Face' is not installed");
            })) << face;
        }
    }
}

TEST_F(BatchWorkers, AWorkerThatCrashesCostsOnlyItsDesign)
{
    // Adds four more copies of the showcase, copy1 to copy4. All of them should give one and the
    // same movie.
    for (int i = 1; i <= 4; ++i)
        fs::copy_file(e2e::showcase(), arch / "b-no-pictures" / ("copy" + std::to_string(i) + ".vmd"));
    const e2e::Run batch =
        e2e::runProgram(VEMO_EXE, {"--batch", "arch", "-o", "out", "-j", "1", "--report", "r.json"}, dir,
                        {"VEMO_WORKER_FAULTS=crash:copy2.vmd"});
    // One crashed design is enough to make the batch exit 1, while it is counted as crashed and
    // not as failed.
    EXPECT_EQ(batch.status, 1) << batch.err;
    const json report = json::parse(e2e::slurp(dir / "r.json"));
    EXPECT_EQ(report["summary"]["crashed"], 1);
    EXPECT_EQ(report["summary"]["failed"], 0);
    // The reference movie is exported alone from copy1. Its exit status is not checked, so a
    // failure shows up as a mismatch below.
    const std::string single = [&] {
        e2e::runProgram(
            VEMO_EXE, {"-e", (arch / "b-no-pictures/copy1.vmd").string(), (dir / "alone.swf").string()}, dir);
        return e2e::slurp(dir / "alone.swf");
    }();
    for (const auto& d : report["designs"]) {
        const std::string source = d["source"];
        if (source.ends_with("copy2.vmd")) {
            EXPECT_EQ(d["status"], "crashed");
            EXPECT_NE(d["error"].get<std::string>().find("the worker crashed (Segmentation fault)"),
                      std::string::npos);
            // The crashed design leaves no movie behind.
            EXPECT_FALSE(fs::exists(dir / "out/b-no-pictures/copy2.swf"));
            continue;
        }
        // Every other design, including those after the crash, must finish as ok or with warnings,
        // and each copy must match the reference movie.
        EXPECT_TRUE(d["status"] == "ok" || d["status"] == "warnings") << d;
        if (source.find("/copy") != std::string::npos) {
            EXPECT_TRUE(e2e::slurp(d["destination"].get<std::string>()) == single) << source;
        }
    }
}

// Four machines, each with its share (from the command line, a Slurm array's variables or a
// Kubernetes indexed job's index), and their reports merged: the same movies and the same report as
// one machine's batch, every design converted once.
TEST_F(BatchWorkers, SharesMergedAreTheBatchOfOneMachine)
{
    // Six more designs, so that four shares each have something to convert.
    for (int i = 0; i < 6; ++i)
        fs::copy_file(e2e::showcase(), arch / "b-no-pictures" / ("more" + std::to_string(i) + ".vmd"));
    // The jobs file holds one valid `-e` line and one line that is not a job. That line makes
    // every run here, whole, shares and merge, exit 1.
    std::ofstream(dir / "jobs.txt") << "-e arch/a-example.vmd jobs/one.swf\nnot a job line\n";
    const std::vector<std::string> common = {"--batch", "arch", "--jobs", "jobs.txt", "-o", "out", "-j", "2"};

    auto args = common;
    args.insert(args.end(), {"--report", "whole.json"});
    const e2e::Run whole = e2e::runProgram(VEMO_EXE, args, dir);
    EXPECT_EQ(whole.status, 1) << whole.err; // the job line that is not one
    // The one machine's outputs are recorded by relative path, then deleted so the shares write
    // into an empty folder.
    std::map<std::string, std::string> movies;
    for (const auto& e : fs::recursive_directory_iterator(dir / "out"))
        if (e.is_regular_file())
            movies[e.path().lexically_relative(dir / "out").string()] = e2e::slurp(e.path());
    fs::remove_all(dir / "out");

    const std::vector<std::vector<std::string>> ways = {
        {"--shard", "1/4"},
        {"--shard", "auto"},
        {"--shard", "auto/4"},
        {"--shard", "4/4"},
    };
    // The environments pair with the ways above. Slurm task 1 with minimum 0 must give share 2,
    // and Kubernetes index 2 with "auto/4" must give share 3; the check of the share index below
    // asserts exactly this.
    const std::vector<std::vector<std::string>> environments = {
        {},
        {"SLURM_ARRAY_TASK_ID=1", "SLURM_ARRAY_TASK_MIN=0", "SLURM_ARRAY_TASK_COUNT=4"},
        {"JOB_COMPLETION_INDEX=2"},
        {},
    };
    // Collects the share report names after "--merge-reports", so merge[1] to merge[4] are
    // share1.json to share4.json.
    std::vector<std::string> merge = {"--merge-reports"};
    size_t designs = 0;
    for (size_t k = 0; k < ways.size(); ++k) {
        auto share = common;
        share.insert(share.end(), ways[k].begin(), ways[k].end());
        const std::string report = "share" + std::to_string(k + 1) + ".json";
        share.insert(share.end(), {"--report", report});
        const e2e::Run run = e2e::runProgram(VEMO_EXE, share, dir, environments[k]);
        EXPECT_EQ(run.status, 1) << run.err;
        const json shareReport = json::parse(e2e::slurp(dir / report));
        EXPECT_EQ(shareReport["shard"]["index"], k + 1);
        EXPECT_EQ(shareReport["shard"]["count"], 4);
        // The designs of all shares, summed, must equal the whole batch's count, so that no design
        // is converted twice or skipped.
        designs += shareReport["designs"].size();
        merge.push_back(report);
    }
    EXPECT_EQ(designs, json::parse(e2e::slurp(dir / "whole.json"))["designs"].size()) << "each design once";

    // Leaves out share3.json. The merge must refuse, name share 3/4, and write no report at all.
    std::vector<std::string> missing = {merge[0], merge[1], merge[2], merge[4], "--report", "partial.json"};
    const e2e::Run partial = e2e::runProgram(VEMO_EXE, missing, dir);
    EXPECT_EQ(partial.status, 1);
    EXPECT_NE(partial.err.find("the report of the share 3/4 is missing"), std::string::npos) << partial.err;
    EXPECT_FALSE(fs::exists(dir / "partial.json"));

    // The full merge also writes an HTML index into out, next to the movies the shares left there.
    merge.insert(merge.end(), {"--report", "merged.json", "--html", "-o", "out"});
    const e2e::Run merged = e2e::runProgram(VEMO_EXE, merge, dir);
    EXPECT_EQ(merged.status, 1) << merged.err;
    // Apart from times, the merged report must be exactly the one machine's report.
    EXPECT_EQ(timeless(json::parse(e2e::slurp(dir / "merged.json"))),
              timeless(json::parse(e2e::slurp(dir / "whole.json"))));
    // Only .swf files are gathered, because the merge added index files that the whole run's
    // folder did not have.
    std::map<std::string, std::string> shared;
    for (const auto& e : fs::recursive_directory_iterator(dir / "out"))
        if (e.is_regular_file() && e.path().extension() == ".swf")
            shared[e.path().lexically_relative(dir / "out").string()] = e2e::slurp(e.path());
    EXPECT_TRUE(shared == movies) << shared.size() << " movies against " << movies.size();
    EXPECT_TRUE(fs::exists(dir / "out/index.html"));
    // index.json lists as many designs as the shares converted together.
    EXPECT_EQ(json::parse(e2e::slurp(dir / "out/index.json"))["designs"].size(), designs);
}

} // namespace
