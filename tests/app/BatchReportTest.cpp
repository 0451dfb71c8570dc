// The batch's report (names of any bytes, the order, interruption, shares and their merge), the
// earlier facts of designs a re-run skips, the worker's records and the progress line.
#include <gtest/gtest.h>

#include "app/batch/BatchProgress.h"
#include "app/batch/BatchReport.h"
#include "app/batch/ReportMerge.h"
#include "app/batch/WorkerRecord.h"
#include "support/DesignSamples.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Reads a whole file as bytes, without newline translation.
std::string slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds an entry with movie facts only for converted statuses: Ok and Warnings get 100 bytes, 2
// scenes and 30 frames, Warnings add "w1", Failed gets an error naming the source, and every entry
// takes 0.5 s.
app::BatchEntry entry(const std::string& source, app::BatchStatus status, std::size_t position = 0)
{
    app::BatchEntry e;
    e.source = source;
    e.destination = fs::path(source).replace_extension(".swf").string();
    e.status = status;
    e.position = position;
    if (status == app::BatchStatus::Ok || status == app::BatchStatus::Warnings) {
        e.bytes = 100;
        e.scenes = 2;
        e.frames = 30;
    }
    if (status == app::BatchStatus::Warnings)
        e.warnings = {"w1"};
    if (status == app::BatchStatus::Failed)
        e.error = "cannot export '" + source + "': broken";
    e.seconds = 0.5;
    return e;
}

// Wraps the entries in an outcome whose counts come from those entries and whose run took 1.5 s.
app::BatchOutcome outcomeOf(std::vector<app::BatchEntry> designs)
{
    app::BatchOutcome o;
    o.designs = std::move(designs);
    o.tail.counts = app::countStatuses(o.designs);
    o.tail.seconds = 1.5;
    return o;
}

TEST(BatchReport, HasAnEntryPerDesignAndCountsPerStatus)
{
    app::BatchOutcome outcome =
        outcomeOf({entry("/a.vmd", app::BatchStatus::Ok), entry("/b.vmd", app::BatchStatus::Warnings),
                   entry("/c.vmd", app::BatchStatus::Skipped)});
    // Ok, warnings and skipped all count as success.
    EXPECT_TRUE(app::batchSucceeded(outcome.tail));
    TempDir dir;
    app::writeReport(outcome, dir.path() / "r.json");
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(slurp(dir.path() / "r.json"));
    EXPECT_EQ(j["designs"].size(), 3u);
    EXPECT_EQ(j["designs"][1]["status"], "warnings");
    EXPECT_EQ(j["designs"][1]["warnings"], nlohmann::json::array({"w1"}));
    // A skipped entry has no movie facts, so its scenes are null.
    EXPECT_TRUE(j["designs"][2]["scenes"].is_null());
    // Counts come in the fixed order ok, warnings, failed, timeout, crashed, skipped, the same
    // order StatusCounts is built in below.
    EXPECT_EQ(j["summary"],
              nlohmann::ordered_json::parse(R"({"ok":1,"warnings":1,"failed":0,"timeout":0,"crashed":0,
                                                      "skipped":1})"));
    EXPECT_EQ(j["interrupted"], false);
    // ordered_json keeps keys in the order read, so this checks the order each entry is written
    // in.
    std::vector<std::string> keys;
    for (const auto& [key, value] : j["designs"][0].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"source", "destination", "status", "warnings", "error", "bytes",
                                              "scenes", "frames", "seconds"}));
    // One entry a line, so that a re-run can read the facts of one design at a time.
    EXPECT_NE(slurp(dir.path() / "r.json").find("\n    {\"source\":\"/b.vmd\","), std::string::npos);

    // Reading back restores the entries with their warnings and numbers.
    const auto read = app::readReport(dir.path() / "r.json");
    ASSERT_EQ(read.designs.size(), 3u);
    EXPECT_EQ(read.designs[1].warnings, std::vector<std::string>{"w1"});
    EXPECT_EQ(read.designs[0].frames, 30);

    // A bad job line holds the job file, its line number and what was expected.
    outcome.tail.badJobLines.push_back({"jobs.txt", 3, "expected ..."});
    EXPECT_FALSE(app::batchSucceeded(outcome.tail)); // a job line not run is not success
    outcome.tail.badJobLines.clear();
    outcome.tail.interrupted = true;
    EXPECT_FALSE(app::batchSucceeded(outcome.tail));
    outcome.tail.interrupted = false;
    outcome.designs.push_back(entry("/d.vmd", app::BatchStatus::Timeout));
    outcome.tail.counts = app::countStatuses(outcome.designs);
    EXPECT_FALSE(app::batchSucceeded(outcome.tail));
    // The line folds timeouts and crashes into failed: 2 converted is 1 ok plus 1 with warnings,
    // and the one timeout is the 1 failed.
    EXPECT_EQ(app::summaryLines(outcome.tail),
              std::vector<std::string>{"4 designs: 2 converted (1 with warnings), 1 failed (1 timed out, 0 "
                                       "crashed), 1 skipped as up to date, in 1.5 s"});
}

// A name from a Windows-1252 disk is never the end of the report: shown with \xNN, its bytes beside it.
TEST(BatchReport, NamesThatAreNotUtf8AreWrittenReversibly)
{
    // The lone byte E9 is not UTF-8, while C3 A9 is; the name also has a space and a percent sign
    // to encode.
    const std::string latin = "/shows/Pr\xE9sentation 100%.vmd";
    const std::string utf8 = "/shows/Pr\xC3\xA9sentation.vmd";
    app::BatchEntry e = entry(latin, app::BatchStatus::Failed);
    e.warnings = {"picture \"caf\xE9.jpg\" not found"};
    app::BatchEntry u = entry(utf8, app::BatchStatus::Ok);
    TempDir dir;
    app::writeReport(outcomeOf({e, u}), dir.path() / "r.json");
    const nlohmann::json j = nlohmann::json::parse(slurp(dir.path() / "r.json"));
    // The readable form shows each bad byte as \xNN text, and sourceBytes keeps the exact bytes
    // percent-encoded: the space becomes %20, % becomes %25 and the byte stays %E9.
    EXPECT_EQ(j["designs"][0]["source"], "/shows/Pr\\xE9sentation 100%.vmd");
    EXPECT_EQ(j["designs"][0]["sourceBytes"], "/shows/Pr%E9sentation%20100%25.vmd");
    EXPECT_EQ(j["designs"][0]["destinationBytes"], "/shows/Pr%E9sentation%20100%25.swf");
    EXPECT_EQ(j["designs"][0]["warnings"][0], "picture \"caf\\xE9.jpg\" not found");
    EXPECT_EQ(j["designs"][0]["error"], "cannot export '/shows/Pr\\xE9sentation 100%.vmd': broken");
    EXPECT_EQ(j["designs"][1]["source"], utf8);
    // A valid UTF-8 name needs no byte field.
    EXPECT_FALSE(j["designs"][1].contains("sourceBytes"));

    const app::BatchOutcome read = app::readReport(dir.path() / "r.json");
    // readReport takes the name from sourceBytes, giving back the exact bytes.
    EXPECT_EQ(read.designs[0].source, latin); // the bytes, back
    EXPECT_EQ(read.designs[1].source, utf8);
    // Encoding then decoding returns any bytes unchanged, control bytes and % included.
    for (const std::string& name : {latin, utf8, std::string("\x01%\xFF\x80 x")})
        EXPECT_EQ(app::percentDecoded(app::percentEncoded(name)), name);
    // A truncated escape or non-hex digits yield no value.
    EXPECT_FALSE(app::percentDecoded("a%4"));
    EXPECT_FALSE(app::percentDecoded("a%zz"));
}

TEST(BatchReport, EntriesKeptAsidAreWrittenInOrderAndReadBack)
{
    TempDir dir;
    app::ReportEntries entries;
    // Positions 4 and 9 are kept as given, not renumbered, as the read-back shows.
    entries.add(entry("/a.vmd", app::BatchStatus::Ok, 4), true);
    entries.add(entry("/b.vmd", app::BatchStatus::Crashed, 9), true);
    app::ReportTail tail;
    // One ok and one crashed, in the order ok, warnings, failed, timeout, crashed, skipped.
    tail.counts = {1, 0, 0, 0, 1, 0};
    tail.interrupted = true;
    // Share 2 of 3 of a 20-design batch, with its plan fingerprint.
    tail.shard = app::ShardReport{{2, 3}, 20, "00ff"};
    tail.caseCollisions = {{"/o/B.swf", "/o/b.swf"}};
    entries.writeReport(dir.path() / "r.json", tail);
    std::vector<std::string> seen;
    // forEach hands each entry over in the order it was added.
    entries.forEach([&seen](app::BatchEntry&& e) { seen.push_back(e.source); });
    EXPECT_EQ(seen, (std::vector<std::string>{"/a.vmd", "/b.vmd"}));

    const app::BatchOutcome read = app::readReport(dir.path() / "r.json");
    ASSERT_EQ(read.designs.size(), 2u);
    EXPECT_EQ(read.designs[1].position, 9u);
    EXPECT_TRUE(read.tail.interrupted);
    ASSERT_TRUE(read.tail.shard);
    EXPECT_EQ(read.tail.shard->shard, (app::Shard{2, 3}));
    EXPECT_EQ(read.tail.shard->designs, 20u);
    EXPECT_EQ(read.tail.shard->plan, "00ff");
    EXPECT_EQ(read.tail.caseCollisions, tail.caseCollisions);

    // A report into a missing folder throws, and the count below shows nothing else was left
    // behind: only r.json is in the folder.
    EXPECT_THROW(entries.writeReport(dir.path() / "no" / "r.json", tail), std::runtime_error);
    size_t files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1u); // no temporary file left

    // Valid JSON that is not a report object is refused.
    std::ofstream(dir.path() / "not.json") << "[1, 2]";
    EXPECT_THROW(app::readReport(dir.path() / "not.json"), std::runtime_error);
}

// What a re-run says of a design it skips: what the last report said of it, when it said so.
TEST(BatchReport, EarlierFactsOfConvertedDesigns)
{
    TempDir dir;
    app::BatchEntry warned = entry("/b.vmd", app::BatchStatus::Warnings);
    warned.warnings = {"font \"X\" is not installed; using \"Y\""};
    app::BatchEntry skipped = entry("/c.vmd", app::BatchStatus::Skipped);
    skipped.scenes = 7;
    skipped.warnings = {"kept"};
    app::writeReport(outcomeOf({entry("/a.vmd", app::BatchStatus::Ok), warned, skipped,
                                entry("/d.vmd", app::BatchStatus::Failed)}),
                     dir.path() / "r.json");
    app::EarlierFacts facts;
    // Facts from several reports add up; a missing report adds nothing and does not throw.
    facts.read(dir.path() / "r.json");
    facts.read(dir.path() / "missing.json");
    // Facts are found by source and destination together; the same source with another movie finds
    // none.
    ASSERT_TRUE(facts.find("/a.vmd", "/a.swf"));
    EXPECT_EQ(facts.find("/a.vmd", "/a.swf")->scenes, 2);
    EXPECT_EQ(facts.find("/a.vmd", "/a.swf")->frames, 30);
    EXPECT_EQ(facts.find("/b.vmd", "/b.swf")->warnings, warned.warnings);
    ASSERT_TRUE(facts.find("/c.vmd", "/c.swf")); // carried on from an earlier run
    EXPECT_EQ(facts.find("/c.vmd", "/c.swf")->scenes, 7);
    EXPECT_FALSE(facts.find("/a.vmd", "/elsewhere.swf"));
    EXPECT_FALSE(facts.find("/d.vmd", "/d.swf")); // a failure says nothing of the movie in place
}

// The shares' reports make the report of the whole batch: its order, its counts, the case
// collisions between shares; a missing, repeated or foreign share is refused.
TEST(ReportMerge, JoinsTheSharesInTheBatchsOrder)
{
    // Each share claims k of 3 in a 5-design batch with plan "abc", repeats the same bad job line,
    // and took k seconds.
    const auto share = [](int k, std::vector<app::BatchEntry> designs) {
        app::BatchOutcome o = outcomeOf(std::move(designs));
        o.tail.shard = app::ShardReport{{k, 3}, 5, "abc"};
        o.tail.badJobLines = {{"jobs.txt", 2, "expected -e"}};
        o.tail.seconds = k;
        return o;
    };
    // The shares are given out of order, each with entries at scattered whole-batch positions 0 to
    // 4.
    std::vector<app::BatchOutcome> shares = {
        share(2,
              {entry("/d/B.vmd", app::BatchStatus::Ok, 1), entry("/d/e.vmd", app::BatchStatus::Failed, 4)}),
        share(1,
              {entry("/d/a.vmd", app::BatchStatus::Warnings, 0), entry("/d/b.vmd", app::BatchStatus::Ok, 2)}),
        share(3, {entry("/d/c.vmd", app::BatchStatus::Skipped, 3)}),
    };
    std::vector<std::string> warnings;
    const app::BatchOutcome merged = app::mergeReports(shares, warnings);
    EXPECT_TRUE(warnings.empty());
    std::vector<std::string> order;
    for (const auto& d : merged.designs)
        order.push_back(d.source);
    // Merged entries follow position: a at 0, B at 1, b at 2, c at 3, e at 4.
    EXPECT_EQ(order, (std::vector<std::string>{"/d/a.vmd", "/d/B.vmd", "/d/b.vmd", "/d/c.vmd", "/d/e.vmd"}));
    // Two ok (B, b), one with warnings (a), one failed (e), one skipped (c).
    EXPECT_EQ(merged.tail.counts, (app::StatusCounts{2, 1, 1, 0, 0, 1}));
    EXPECT_EQ(merged.tail.badJobLines.size(), 1u); // every share read the same job file
    // B.swf from share 2 and b.swf from share 1 collide only once merged.
    EXPECT_EQ(merged.tail.caseCollisions, (std::vector<app::CaseCollision>{{"/d/B.swf", "/d/b.swf"}}));
    // The merged time is the longest share's 3 s, not the sum of 6.
    EXPECT_EQ(merged.tail.seconds, 3);
    EXPECT_EQ(merged.tail.mergedShards, 3);
    // The merged report no longer claims to be a share.
    EXPECT_FALSE(merged.tail.shard);

    // A share with another plan fingerprint is only warned about; merging still goes ahead.
    shares[2].tail.shard->plan = "other";
    app::mergeReports(shares, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("planned different batches"), std::string::npos);

    // shares[0] is share 2, so giving it alone leaves 1/3 and 3/3 missing, and an outcome with no
    // shard report is refused outright.
    const struct {
        std::vector<app::BatchOutcome> shares;
        const char* says;
    } wrong[] = {
        {{shares[0], shares[1]}, "the share 3/3 is missing"},
        {{shares[0]}, "the shares 1/3, 3/3 are missing"},
        {{shares[0], shares[0], shares[1], shares[2]}, "the share 2/3 is given twice"},
        {{shares[0], outcomeOf({})}, "not one of a share"},
    };
    for (const auto& w : wrong) {
        try {
            app::mergeReports(w.shares, warnings);
            // Reached only when merging did not throw.
            ADD_FAILURE() << w.says;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(w.says), std::string::npos) << e.what();
        }
    }
}

TEST(WorkerRecord, CarriesWhatTheWorkerDidAndEveryByte)
{
    app::WorkerRecord r;
    r.written = true;
    // The warnings hold a non-UTF-8 byte and a newline, both of which the single line must carry.
    r.warnings = {"font \"Caf\xE9\" is not installed", "second\nline"};
    r.bytes = 14658;
    r.scenes = 4;
    r.frames = 172;
    r.seconds = 0.25;
    const std::string line = app::encodeRecord(r);
    ASSERT_TRUE(line.ends_with('\n'));
    // The only newline is the last, so the embedded one was escaped.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
    const std::optional<app::WorkerRecord> back = app::decodeRecord(line.substr(0, line.size() - 1));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->written);
    // The newline comes back as is, while the byte E9 comes back as its \xE9 spelling.
    EXPECT_EQ(back->warnings,
              (std::vector<std::string>{"font \"Caf\\xE9\" is not installed", "second\nline"}));
    EXPECT_EQ(back->bytes, 14658u);
    EXPECT_EQ(back->frames, 172);
    EXPECT_FALSE(back->outOfMemory);
    // Empty text, plain worker output, an object with only written, and an array are all refused.
    for (const char* notARecord : {"", "vemo2swf: wrote 'x': 1 byte", "{\"written\":true}", "[1]"})
        EXPECT_FALSE(app::decodeRecord(notARecord)) << notARecord;
    // Fields end with NUL bytes, so the lengths are given: 7 + 1 + 5 + 1 + 1 = 15 with an empty
    // third field, and 22 when it holds posters.
    EXPECT_EQ(app::encodeRequest("a b.vmd", "c.swf", false), std::string("a b.vmd\0c.swf\0\0", 15));
    EXPECT_EQ(app::encodeRequest("a b.vmd", "c.swf", true), std::string("a b.vmd\0c.swf\0posters\0", 22));
}

TEST(BatchProgress, LineFitsTheTerminalAndShowsNamesSafely)
{
    // Arguments are done, total, failed, name, seconds and terminal width; 75 seconds shows as
    // 1:15.
    EXPECT_EQ(app::progressLine(3, 200, 1, "arch/a.vmd", 75, 80),
              "vemo2swf: 3/200 done, 1 failed, 1:15, arch/a.vmd");
    const std::string line = app::progressLine(3, 200, 1, std::string(100, 'x') + "/end.vmd", 5, 60);
    // At width 60 the line takes 59 characters, keeping the name's end behind ", ...".
    EXPECT_EQ(line.size(), 59u);
    EXPECT_TRUE(line.ends_with("xx/end.vmd")) << line;
    EXPECT_NE(line.find(", ..."), std::string::npos) << line;
    // Cut between characters: a long name of two-byte letters loses whole letters.
    std::string accents;
    for (int i = 0; i < 60; ++i)
        accents += "\xC3\xA9";
    // Each é is two bytes, so a cut by bytes could split one; here the line must end on a whole
    // letter, and no lone A9 may follow the ellipsis.
    const std::string cut = app::progressLine(3, 200, 1, accents, 5, 60);
    EXPECT_TRUE(cut.ends_with("\xC3\xA9")) << cut;
    EXPECT_EQ(cut.find("...\xA9"), std::string::npos);

    // Control bytes in a name are printed as \xNN text, so they reach the terminal as plain
    // characters.
    EXPECT_NE(
        app::progressLine(0, 1, 0, "evil\x1b]0;PWNED\x07.vmd", 0, 80).find("evil\\x1B]0;PWNED\\x07.vmd"),
        std::string::npos);
}

} // namespace
