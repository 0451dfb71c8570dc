// The pages of --html: the movie page, the batch index, the links between them and the player
// folder, and how they are written to disk.
#include <gtest/gtest.h>

#include "app/web/HtmlCommand.h"
#include "app/web/HtmlFiles.h"
#include "app/web/HtmlIndex.h"
#include "app/web/HtmlPage.h"
#include "app/web/HtmlText.h"
#include "platform/ReplaceFile.h"
#include "support/DesignSamples.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Reads the whole file in binary mode so bytes compare exactly; a missing file makes the stream
// fail, and the two iterators then meet at once, giving an empty string rather than an exception.
std::string slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folders first, so a test can write deep paths inside a fresh TempDir. Binary
// mode keeps "\n" as written on every platform. The temporary stream is flushed and closed at the
// end of the statement.
void spit(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A 480 x 320 movie at 25 fps with a cream background and one frame.
std::string smallMovie()
{
    const unsigned char bytes[] = {'F', 'W', 'S', 4, 30, 0, 0, 0,
                                   // RECT: 15-bit fields 0, 9600, 0, 6400
                                   0x78, 0x00, 0x04, 0xB0, 0x00, 0x00, 0x0C, 0x80, 0x00, 0x00, 25, 1,
                                   0,                         // rate 25.0, one frame
                                   0x43, 0x02, 250, 246, 232, // SetBackgroundColor
                                   0x40, 0x00, 0x00, 0x00};   // ShowFrame, End
    // sizeof bytes covers the whole array, so the zero bytes inside it reach the string; building
    // it from a plain char pointer would stop at the first zero.
    return {reinterpret_cast<const char*>(bytes), sizeof bytes};
}

TEST(HtmlText, EscapesLinksAndScriptStrings)
{
    // Markup characters become entities and valid UTF-8 passes through as it is. Bytes that are
    // not UTF-8, and control characters, become backslash escapes in upper-case hex; newline and
    // tab become \n and \t.
    const struct {
        const char* text;
        const char* html;
    } texts[] = {
        {"<b>\"Tom\" & 'Jerry'</b>", "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;"},
        {"caf\xc3\xa9 \xc3\x97", "caf\xc3\xa9 \xc3\x97"},           // UTF-8 as it is
        {"Pr\xe9sentation.vmd", "Pr\\xE9sentation.vmd"},            // not UTF-8 (Windows-1252)
        {"evil\x1b]0;PWNED\x07.vmd", "evil\\x1B]0;PWNED\\x07.vmd"}, // a terminal's title
        {"line\nbreak\t<tab>", "line\\nbreak\\t&lt;tab&gt;"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(app::escapeHtml(t.text), t.html) << t.text;
    // relativeHref climbs out of the from folder and down to the target, percent-encoding space,
    // '#', '?' and each UTF-8 byte as %XX. The "." and ".." parts in the from folder are resolved
    // first, so "/site/./a/../" acts as "/site".
    const struct {
        const char* from;
        const char* target;
        const char* href;
    } links[] = {
        {"/site", "/site/show.swf", "show.swf"},
        {"/site/a/b", "/site/player/ruffle.js", "../../player/ruffle.js"},
        {"/site", "/site/my show #1.swf", "my%20show%20%231.swf"},
        {"/site", "/site/caf\xc3\xa9?.swf", "caf%C3%A9%3F.swf"},
        {"/site/./a/../", "/site/x.swf", "x.swf"},
    };
    for (const auto& l : links)
        EXPECT_EQ(app::relativeHref(l.from, l.target), l.href) << l.target;
    EXPECT_EQ(app::jsString("a\"b\\c</script>\n"), "\"a\\\"b\\\\c\\u003c/script\\u003e\\n\"");
}

TEST(HtmlPage, ShowsTheMovieAtItsStageSizeOnItsBackgroundAndStartsIt)
{
    app::MovieInfo info;
    info.width = 480;
    info.height = 320;
    info.background = app::Rgb{10, 20, 30};
    const std::string html = app::moviePageHtml(info, "<My show>", "my%20show.swf", "../player/ruffle.js");
    EXPECT_TRUE(contains(html, "<title>&lt;My show&gt;</title>"));
    EXPECT_TRUE(contains(html, "<h1>&lt;My show&gt;</h1>"));
    // The stage takes the movie's own size in CSS pixels.
    EXPECT_TRUE(contains(html, "width: 480px; height: 320px;"));
    // Each channel becomes two hex digits: 10, 20, 30 gives #0a141e. White text is expected on
    // this dark background.
    EXPECT_TRUE(contains(html, "background: #0a141e; color: #ffffff;")) << "light text on a dark background";
    EXPECT_TRUE(contains(html, "<script src=\"../player/ruffle.js\"></script>"));
    EXPECT_TRUE(contains(html, "load({ url: \"my%20show.swf\" })"));
    EXPECT_TRUE(contains(html, "autoplay: \"on\", unmuteOverlay: \"hidden\""));
    // The config object is set before the loader script's tag, so the loader finds it when it
    // runs.
    EXPECT_LT(html.find("window.RufflePlayer.config"), html.find("ruffle.js\"></script>"))
        << "the settings must be there before the player reads them";

    // With no background in the movie, the page falls back to a white background with black text.
    info.background.reset();
    EXPECT_TRUE(
        contains(app::moviePageHtml(info, "t", "m.swf", "p.js"), "background: #ffffff; color: #000000;"))
        << "without a colour in the movie, the player's white";
}

TEST(HtmlPage, WrittenBesideTheMovieWithLinksToTheTopFolder)
{
    TempDir dir;
    const fs::path movie = dir.path() / "shows" / "first show.swf";
    spit(movie, smallMovie());
    // The page gets the movie's name with .html in place of .swf. Its links are relative to the
    // movie's folder, one level below the top, so the player is reached through "../player".
    const fs::path page = app::writeMoviePage(movie, dir.path(), "first show");
    EXPECT_EQ(page, dir.path() / "shows" / "first show.html");
    const std::string html = slurp(page);
    EXPECT_TRUE(contains(html, "src=\"../player/ruffle.js\""));
    EXPECT_TRUE(contains(html, "url: \"first%20show.swf\""));
    EXPECT_TRUE(contains(html, "width: 480px; height: 320px;"));
    // The movie's SetBackgroundColor bytes 250, 246, 232 give #faf6e8 here.
    EXPECT_TRUE(contains(html, "background: #faf6e8;"));

    // Not a movie: no page, and an older page stays as it was.
    spit(dir.path() / "broken.swf", "not a movie");
    // The older page stands beside a file that is not a movie. The movie is read before anything
    // is written, so the failure leaves that page untouched.
    spit(dir.path() / "broken.html", "old page");
    EXPECT_THROW(app::writeMoviePage(dir.path() / "broken.swf", dir.path(), "broken"), app::MovieInfoError);
    EXPECT_EQ(slurp(dir.path() / "broken.html"), "old page");
}

TEST(HtmlFiles, APageIsReplacedWholeOrNotAtAll)
{
    TempDir dir;
    spit(dir.path() / "show.swf", smallMovie());
    const fs::path page = app::writeMoviePage(dir.path() / "show.swf", dir.path(), "show");
    EXPECT_TRUE(contains(slurp(page), "<!doctype html>"));
    // The written page must be readable by others, not only by its owner.
    EXPECT_EQ((fs::status(page).permissions() & fs::perms::others_read), fs::perms::others_read)
        << "a page is for anyone who may read the folder";
    // A folder standing where the page goes: the write fails and leaves no temporary file behind.
    spit(dir.path() / "taken.swf", smallMovie());
    // A folder stands at the page's path, so the final replace fails and FileWriteError reaches
    // the caller.
    fs::create_directories(dir.path() / "taken.html");
    EXPECT_THROW(app::writeMoviePage(dir.path() / "taken.swf", dir.path(), "taken"),
                 platform::FileWriteError);
    // The folder is listed after the failure to prove that no temporary file was left. The names
    // are sorted because directory_iterator gives no fixed order.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"show.html", "show.swf", "taken.html", "taken.swf"}));
}

TEST(HtmlFiles, ThePlayerIsCopiedOnceAndAnOlderCopyReplaced)
{
    TempDir dir;
    const fs::path source = dir.path() / "bundled";
    spit(source / "ruffle.js", "loader");
    spit(source / "core.wasm", "code");
    spit(source / "core.wasm.gz", "compressed code");
    spit(source / "package.json", "{\"version\": \"2\"}");
    // The compressed copy is sent only while it is as new as its file: the copies keep their times,
    // whichever of them is copied first.
    const auto made = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const char* name : {"ruffle.js", "core.wasm", "core.wasm.gz", "package.json"})
        fs::last_write_time(source / name, made);
    const fs::path top = dir.path() / "site";
    fs::create_directories(top);
    // An older player already sits in the top folder, with a different package version and a file
    // that the new player does not have.
    spit(top / "player" / "package.json", "{\"version\": \"1\"}");
    spit(top / "player" / "old.wasm", "old code");

    // copyPlayer returns the folder it filled: "player" directly under the top folder.
    EXPECT_EQ(app::copyPlayer(source, top), top / "player");
    EXPECT_EQ(slurp(top / "player" / "ruffle.js"), "loader");
    EXPECT_EQ(slurp(top / "player" / "package.json"), "{\"version\": \"2\"}");
    EXPECT_FALSE(fs::exists(top / "player" / "old.wasm")) << "the older copy is replaced as a whole";
    for (const char* name : {"ruffle.js", "core.wasm", "core.wasm.gz", "package.json"})
        EXPECT_EQ(fs::last_write_time(top / "player" / name), made) << name;

    // The same player again: left as it is (a file added beside it survives).
    spit(top / "player" / "marker", "");
    // The second call uses the same source, and the folder is left as it is, so the added marker
    // survives.
    app::copyPlayer(source, top);
    EXPECT_TRUE(fs::exists(top / "player" / "marker"));
    // After both calls the only entry in the top folder is "player".
    for (const auto& e : fs::directory_iterator(top))
        EXPECT_EQ(e.path().filename(), "player") << "no scratch folder is left behind";
}

TEST(HtmlIndex, ListsEveryDesignWithItsLinkAndTheFailedOnesWithTheReason)
{
    TempDir dir;
    const fs::path top = dir.path();
    spit(top / "a" / "intro.swf", smallMovie());
    std::vector<app::IndexEntry> entries(3);
    entries[0].source = "/designs/a/intro.vmd";
    entries[0].destination = top / "a" / "intro.swf";
    entries[0].status = "ok";
    entries[0].scenes = 4;
    entries[0].frames = 306;   // 12.24 s at the movie's 25 frames a second
    // At 25 frames a second, 306 frames give 12.24 s. The index rounds this to 12.2 s and ignores
    // the seconds field.
    entries[0].seconds = 99.0; // a worker's time; the index shows the movie's length
    // 14658 / 1000 = 14.658, shown as 14.7 kB.
    entries[0].bytes = 14658;
    entries[1].source = "/designs/menu <1>.vmd";
    entries[1].destination = top / "menu <1>.swf";
    entries[1].status = "failed";
    entries[1].error = "cannot read \"menu <1>.vmd\": not a design file";
    entries[2].source = "/designs/b.vmd";
    entries[2].destination = top / "b.swf";
    entries[2].status = "warnings";
    entries[2].warnings = {"face \"Arial Black\" replaced by \"Liberation Sans\""};
    spit(entries[2].destination, smallMovie());

    const fs::path player = dir.path() / "bundled";
    spit(player / "ruffle.js", "loader");
    spit(player / "package.json", "{}");

    // The result is the number of pages that could not be written: 0 here. The player is copied
    // into the top folder as part of the same call.
    EXPECT_EQ(app::writeHtmlForBatch(entries, top, player), 0);
    EXPECT_TRUE(fs::exists(top / "player" / "ruffle.js"));
    EXPECT_TRUE(entries[0].hasPage);
    // Writing the page also fills entry.movie with what was read from the movie, such as its
    // width.
    ASSERT_TRUE(entries[0].movie);
    EXPECT_EQ(entries[0].movie->width, 480);
    // A failed conversion gets no page and therefore no link.
    EXPECT_FALSE(entries[1].hasPage);
    EXPECT_TRUE(contains(slurp(top / "a" / "intro.html"), "src=\"../player/ruffle.js\""));

    const std::string index = slurp(top / "index.html");
    // "ok" and "warnings" both count as converted, so there are 2 converted and 1 failed.
    EXPECT_TRUE(contains(index, "<p>2 converted, 1 failed.</p>"));
    // The row links to the page relative to the top folder and names the design by its folder
    // under the top, with the design's extension. It shows size, scenes, length and file size.
    EXPECT_TRUE(contains(index,
                         "<tr data-status=\"ok\"><td><a href=\"a/intro.html\">a/intro.vmd</a></td>"
                         "<td>480 \u00d7 320</td><td>4</td><td>12.2 s</td><td>14.7 kB</td><td>ok</td>"))
        << index;
    // The failed row carries a class of its own. Its name is escaped and not linked, and the four
    // measured cells stay empty.
    EXPECT_TRUE(contains(index, "<tr class=\"failed\" data-status=\"failed\"><td>menu &lt;1&gt;.vmd</td>"
                                "<td></td><td></td><td></td><td></td><td>failed</td>"))
        << "no link, name escaped, nothing measured";
    EXPECT_TRUE(contains(index, "cannot read &quot;menu &lt;1&gt;.vmd&quot;: not a design file"));
    EXPECT_TRUE(
        contains(index, "<li>face &quot;Arial Black&quot; replaced by &quot;Liberation Sans&quot;</li>"));
    EXPECT_TRUE(contains(index, "<a href=\"b.html\">b.vmd</a>"));

    // A movie that cannot be read gets no page: the index says why, and the count of failed pages.
    spit(entries[2].destination, "damaged");
    EXPECT_EQ(app::writeHtmlForBatch(entries, top, player), 1);
    EXPECT_FALSE(entries[2].hasPage);
    // The reason is attached to the entry as a "no page" item, with the file name quoted and
    // escaped.
    EXPECT_TRUE(contains(slurp(top / "index.html"), "<li>no page: &#39;b.swf&#39;"));
}

// The index names every design and file by its place inside the archive: the folder can be
// published without telling where it lay, and whose it was.
TEST(HtmlIndex, NamesNoPlaceOnThisComputer)
{
    TempDir dir;
    const fs::path archive = dir.path() / "home" / "ann" / "archive";
    const fs::path top = dir.path() / "home" / "ann" / "site";
    app::IndexEntry entry;
    entry.source = archive / "2004" / "intro.vmd";
    entry.destination = top / "2004" / "intro.swf";
    // Paths under the archive folder (the folder above 2004, as sounds/b.wav shows) and paths
    // under the top folder both lose that prefix. The form around each path stays as it was, and a
    // message with no path is left unchanged.
    const struct {
        std::string message;
        const char* shown;
    } cases[] = {
        {"cannot export '" + entry.source.string() + "': not a design file",
         "cannot export '2004/intro.vmd': not a design file"},
        {"picture \"" + (archive / "2004" / "images" / "a.jpg").string() + "\" is missing",
         "picture \"2004/images/a.jpg\" is missing"},
        {"sound " + (archive / "sounds" / "b.wav").string() + " is missing", "sound sounds/b.wav is missing"},
        {"cannot write \"" + entry.destination.string() + "\": disk full",
         "cannot write \"2004/intro.swf\": disk full"},
        {"left " + (top / ".vemo2swf-batch-7-1" / "x.swf").string(), "left .vemo2swf-batch-7-1/x.swf"},
        {"face \"Arial\" replaced by \"Liberation Sans\"", "face \"Arial\" replaced by \"Liberation Sans\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::withoutLocalPaths(c.message, entry, top), c.shown);
    // The design is named by the destination's folder under the top folder, followed by the
    // design's file name.
    EXPECT_EQ(app::archiveName(entry, top), "2004/intro.vmd");

    // A movie outside the output folder (a job line's): the design's own name.
    app::IndexEntry job;
    job.source = archive / "2004" / "intro.vmd";
    job.destination = dir.path() / "elsewhere" / "intro.swf";
    // When the destination is not under the top folder, only the design's file name is left, both
    // as its name and inside messages.
    EXPECT_EQ(app::archiveName(job, top), "intro.vmd");
    EXPECT_EQ(app::withoutLocalPaths("at " + job.source.string(), job, top), "at intro.vmd");

    entry.status = "failed";
    entry.error = cases[0].message;
    entry.warnings = {cases[1].message, cases[2].message};
    // Error and warnings here all held full paths. The whole index must not contain the temporary
    // folder's path anywhere.
    const std::string index = app::indexPageHtml({entry}, top, "Movies");
    EXPECT_FALSE(contains(index, dir.path().string())) << index;
}

TEST(HtmlIndex, SizesAsPeopleReadThem)
{
    const struct {
        std::uintmax_t bytes;
        const char* text;
    } cases[] = {{0, "0 B"},
                 {999, "999 B"},
                 {1000, "1.0 kB"},
                 {14658, "14.7 kB"},
                 {999949, "999.9 kB"},
                 {999950, "1.0 MB"},
                 {2100000, "2.1 MB"},
                 {1400000000, "1.4 GB"},
                 {5000000000000, "5.0 TB"},
                 {5000000000000000, "5000.0 TB"}};
    for (const auto& c : cases)
        EXPECT_EQ(app::sizeText(c.bytes), c.text) << c.bytes;
}

// A page this program did not write (no generator mark) is left alone unless forced: the index
// stops the pages before anything is written, a movie's page is skipped with a warning.
TEST(HtmlIndex, SomeoneElsesPagesAreLeftAloneUnlessForced)
{
    TempDir dir;
    const fs::path top = dir.path() / "site";
    const fs::path player = dir.path() / "bundled";
    spit(player / "ruffle.js", "loader");
    spit(player / "package.json", "{}");
    std::vector<app::IndexEntry> entries(1);
    entries[0].source = dir.path() / "intro.vmd";
    entries[0].destination = top / "intro.swf";
    entries[0].status = "ok";
    spit(entries[0].destination, smallMovie());
    const std::string theirs = "<!doctype html>\n<title>Our archive</title>\n";
    spit(top / "index.html", theirs);
    spit(top / "intro.html", theirs);

    // A page without the generator mark may not be replaced, while a file that does not exist may.
    EXPECT_FALSE(app::replaceablePage(top / "index.html"));
    EXPECT_TRUE(app::replaceablePage(top / "missing.html"));
    try {
        // The index is checked before any other step, so the refusal comes as an HtmlWriteError
        // and neither the player nor any page is written.
        app::writeHtmlForBatch(entries, top, player);
        ADD_FAILURE() << "someone else's index replaced";
    } catch (const app::HtmlWriteError& e) {
        EXPECT_TRUE(contains(e.what(), "index.html' was not written by vemo2swf")) << e.what();
    }
    EXPECT_EQ(slurp(top / "index.html"), theirs);
    EXPECT_FALSE(fs::exists(top / "player")) << "nothing written";

    fs::remove(top / "index.html");
    // With the index out of the way, the foreign movie page is skipped rather than thrown on: it
    // counts as one failed page and keeps its text.
    EXPECT_EQ(app::writeHtmlForBatch(entries, top, player), 1);
    EXPECT_EQ(slurp(top / "intro.html"), theirs);
    EXPECT_TRUE(
        contains(slurp(top / "index.html"), "<li>no page: &#39;intro.html&#39; was not written by vemo2swf"))
        << slurp(top / "index.html");
    // The index this call wrote carries the generator mark, so a later batch may replace it.
    EXPECT_TRUE(app::replaceablePage(top / "index.html")) << "the index it wrote is its own";

    spit(top / "index.html", theirs);
    // The fourth argument forces the writes: both foreign pages are replaced and no page fails.
    EXPECT_EQ(app::writeHtmlForBatch(entries, top, player, true), 0);
    EXPECT_TRUE(contains(slurp(top / "intro.html"), std::string(app::kGeneratorMark)));
    EXPECT_TRUE(contains(slurp(top / "index.html"), "intro.vmd"));
}

} // namespace
