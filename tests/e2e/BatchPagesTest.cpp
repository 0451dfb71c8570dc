// `vemo2swf --html --batch` end to end: the archive's index names each design by its path inside the
// archive, with its size, and names no place on this computer (the folder can be published as it
// is); an index.html that this program did not write is left alone unless --force is given.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

#include <cstdio>

namespace {

namespace fs = std::filesystem;

class BatchPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = e2e::scratch("batch-pages-" +
                           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir / "arch" / "a" / "images");
        fs::copy_file(e2e::showcase(), dir / "arch" / "a" / "intro.vmd");
        for (const auto& e : fs::directory_iterator(e2e::showcase().parent_path() / "images"))
            fs::copy_file(e.path(), dir / "arch" / "a" / "images" / e.path().filename());
        std::ofstream(dir / "arch" / "broken.vmd") << "this is not a design file at all";
    }

    e2e::Run batch(std::vector<std::string> more = {}) const
    {
        std::vector<std::string> args = {"--html", "--batch", (dir / "arch").string(), "-o",
                                         (dir / "out").string()};
        args.insert(args.end(), more.begin(), more.end());
        return e2e::runProgram(VEMO_EXE, args, dir);
    }

    fs::path dir;
};

TEST_F(BatchPages, TheIndexNamesDesignsInsideTheArchiveWithTheirSizes)
{
    const e2e::Run run = batch();
    EXPECT_EQ(run.status, 1) << run.err; // broken.vmd failed
    const std::string index = e2e::slurp(dir / "out" / "index.html");
    const std::string movieSize = [&] {
        const double kB = static_cast<double>(fs::file_size(dir / "out" / "a" / "intro.swf")) / 1000.0;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f kB", kB);
        return std::string(text);
    }();
    EXPECT_NE(index.find("<a href=\"a/intro.html\">a/intro.vmd</a>"), std::string::npos) << index;
    EXPECT_NE(index.find("<th>Size</th>"), std::string::npos);
    EXPECT_NE(index.find("<td>" + movieSize + "</td>"), std::string::npos) << movieSize << "\n" << index;
    EXPECT_NE(index.find("<tr class=\"failed\" data-status=\"failed\"><td>broken.vmd</td>"),
              std::string::npos)
        << index;
    EXPECT_NE(index.find("cannot export &#39;broken.vmd&#39;"), std::string::npos)
        << "the reason names it too";
    for (const fs::path& page : {dir / "out" / "index.html", dir / "out" / "a" / "intro.html"})
        EXPECT_EQ(e2e::slurp(page).find(dir.string()), std::string::npos) << page << " names a local path";
}

// A second run finds the movie up to date: its row keeps what the first run said of it (scenes,
// length, warnings), and the header counts what this run did.
TEST_F(BatchPages, AMovieUpToDateKeepsItsFactsInTheIndex)
{
    fs::copy_file(e2e::showcase(), dir / "arch" / "without-pictures.vmd");
    const auto rowOf = [](const std::string& index, const std::string& design) {
        const size_t start = index.rfind("<tr", index.find(design + "</a>"));
        return index.substr(start, index.find("</tr>", start) - start);
    };
    EXPECT_EQ(batch().status, 1);
    const std::string first = e2e::slurp(dir / "out" / "index.html");
    EXPECT_NE(first.find("<p>2 converted, 1 failed.</p>"), std::string::npos) << first;
    EXPECT_EQ(batch().status, 1); // broken.vmd fails again
    const std::string second = e2e::slurp(dir / "out" / "index.html");
    EXPECT_NE(second.find("<p>0 converted, 2 up to date, 1 failed.</p>"), std::string::npos) << second;
    for (const std::string design : {"a/intro.vmd", "without-pictures.vmd"}) {
        SCOPED_TRACE(design);
        const std::string before = rowOf(first, design), after = rowOf(second, design);
        EXPECT_NE(after.find("<td>4</td>"), std::string::npos) << after; // its scenes
        EXPECT_EQ(after.find("<td>0.0 s</td>"), std::string::npos) << after;
        // The same row but for its status.
        const auto withoutStatus = [](std::string row) {
            for (const char* status :
                 {"\"ok\"", "\"warnings\"", "\"skipped\"", ">ok<", ">warnings<", ">skipped<"})
                for (size_t at; (at = row.find(status)) != std::string::npos;)
                    row.erase(at, std::string(status).size());
            return row;
        };
        EXPECT_EQ(withoutStatus(after), withoutStatus(before));
    }
    EXPECT_NE(rowOf(second, "without-pictures.vmd").find("not found"), std::string::npos) << "its warnings";
    EXPECT_TRUE(fs::exists(dir / "out" / "index.json"));
}

TEST_F(BatchPages, SomeoneElsesIndexIsLeftAloneUnlessForced)
{
    fs::create_directories(dir / "out");
    const std::string theirs = "<!doctype html><title>Our own archive page</title>\n";
    std::ofstream(dir / "out" / "index.html") << theirs;

    const e2e::Run refused = batch();
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(
                  "index.html' was not written by vemo2swf: it is left as it is (--force replaces it)"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(e2e::slurp(dir / "out" / "index.html"), theirs);
    EXPECT_FALSE(fs::exists(dir / "out" / "a" / "intro.swf")) << "refused before any design was converted";
    EXPECT_FALSE(fs::exists(dir / "out" / "player"));

    const e2e::Run forced = batch({"--force"});
    EXPECT_EQ(forced.status, 1) << forced.err; // broken.vmd failed, the rest was done
    EXPECT_NE(e2e::slurp(dir / "out" / "index.html").find("a/intro.vmd"), std::string::npos);

    // Its own index it replaces on every run.
    const e2e::Run again = batch();
    EXPECT_EQ(again.err.find("was not written by vemo2swf"), std::string::npos) << again.err;
}

} // namespace
