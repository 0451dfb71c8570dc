/*
 * Runs the vemo2swf program end to end over a table of command-line cases and checks each run's
 * exit status, its whole standard error and the files it leaves behind. Each case gets a fresh
 * folder holding a copy of the showcase design, its images and a small design saved by saveDesign
 * under sub/, and then the case's own prepare step runs before the program does. A case with no
 * expected error text is held to a shared rule: one refusal line that names show.vmd. The
 * standard-output case compares against a reference movie exported before the loop, so that export
 * has to come first. The other tests check the message given without a display, that two exports
 * of one design match byte for byte, and that the showcase generator still makes the committed
 * example and its pictures.
 */
#include <gtest/gtest.h>

#include "ProgramRunner.h"

#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/StreamClasses.h"
#include "ufos/Pobject.h"

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A design of one rectangle whose first scene lasts `duration` milliseconds.
void saveDesign(const fs::path& file, std::int32_t duration, const std::string& sceneName = "Intro")
{
    // The stream classes are registered here because this helper can run before anything else in
    // the test has saved a design.
    model::registerStreamClasses();
    model::ProductionManager manager;
    auto p = std::make_unique<model::Production>();
    p->setSize(320, 200);
    auto scene = std::make_unique<model::Scene>(p.get());
    scene->setName(sceneName);
    // Duration is in milliseconds: the long-scene cases pass 2000000000, which the program
    // refuses, and 2621359, which the expected message gives as the most a scene can last at 25
    // frames per second.
    scene->setDuration(duration);
    scene->mainLayer()->addActor(std::make_unique<model::RectangleActor>(10, 10, 50, 30, 0x00FF00));
    // The production holds only this scene, so it is the "scene 1" named in the too-long error
    // message.
    p->insertScene(std::move(scene), -1);
    manager.setProduction(std::move(p));
    // save gets the path without its last four characters, so dir/long.vmd goes in as dir/long;
    // the file given must therefore end in a four-character suffix such as .vmd.
    const std::string path = file.string();
    // As an ASSERT in a void helper, a failed save ends only this helper, not the calling case.
    ASSERT_TRUE(manager.save(path.substr(0, path.size() - 4), ufos::kDesignSignature));
}

// lstat reports a symbolic link's own mode rather than its target's, and any failure gives 0, so
// the S_IS checks are false for a path that is missing.
mode_t modeOf(const fs::path& file)
{
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Binding a UNIX-domain socket leaves a socket file at the path after the descriptor is closed,
// which gives the socket case a destination that is neither a file nor a folder.
void makeSocket(const fs::path& file)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The strict less-than leaves room in sun_path for strcpy's terminating zero.
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, file.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// An exported movie starts with the uncompressed SWF signature, and the size floor keeps a short
// stub such as the 25-byte oldMovie text from passing.
bool isMovie(const std::string& bytes)
{
    return bytes.size() > 100 && bytes.compare(0, 3, "FWS") == 0;
}

std::string lineOf(const std::string& text)
{
    return text + "\n";
}

// Every usage error, which exits with status 2, ends with this hint on standard error.
const char* const kTryHelp = "Try 'vemo2swf --help'.\n";

TEST(CommandLine, EveryCaseGivesItsStatusItsMessageAndLeavesTheFilesRight)
{
    // root holds one folder per case plus the reference movie; design and oldMovie are the bytes
    // that later checks expect to find unchanged.
    const fs::path root = e2e::scratch("command-line");
    const std::string design = e2e::slurp(e2e::showcase());
    const std::string oldMovie = "old movie, not to be lost";
    // prepare runs in the case folder just before the program; an empty err means the generic
    // refusal check applies; check runs last, with the finished run.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::function<void(const fs::path&)> prepare; // beside show.vmd, images/ and sub/in folder.vmd
        int status;
        std::function<std::string(const fs::path&)> err; // the whole of standard error ("" for none)
        std::function<void(const fs::path&, const e2e::Run&)> check;
    };
    // exactly ignores the folder and expects the same text wherever the case runs.
    auto exactly = [](std::string text) { return [text](const fs::path&) { return text; }; };
    // Builds a successful export's message: the showcase's progressive-JPEG note, then the
    // normalised destination path (for example dir/link.swf, not the link's target) with its size
    // read from disk. It must therefore be called after the run.
    auto wrote = [](std::string file, std::string rest) {
        return [file, rest](const fs::path& dir) {
            const std::string size = std::to_string(fs::file_size(dir / file));
            return "vemo2swf: note: images/bands.jpg is a progressive JPEG; embedded as baseline\n"
                   "vemo2swf: wrote '" +
                   (dir / file).lexically_normal().string() + "': " + size + " bytes, " + rest + "\n";
        };
    };
    // The showcase's figures with no warnings; the .out case expects the same counts but with 1
    // warning.
    const std::string showcaseFigures = "4 scenes, 172 frames, 0 warnings";
    auto nothing = [](const fs::path&) {};
    auto fine = [](const fs::path&, const e2e::Run&) {};
    // The design is captured by value, so the comparison uses the showcase bytes read before any
    // case ran.
    auto designIntact = [design](const fs::path& dir, const e2e::Run&) {
        EXPECT_EQ(e2e::slurp(dir / "show.vmd"), design);
    };

    // The position of each entry gives its folder name, case-0 onward; the reference movie is
    // named case-c.swf so that it never clashes with those folders.
    const Case cases[] = {
        {"help",
         {"--help"},
         nothing,
         0,
         exactly(""),
         [](const fs::path&, const e2e::Run& r) {
             // rfind with position 0 only matches at the start, so this checks that the help text
             // begins with Usage.
             EXPECT_EQ(r.out.rfind("Usage:\n", 0), 0u);
             EXPECT_NE(r.out.find("-q, --quiet"), std::string::npos);
         }},
        {"version",
         {"--version"},
         nothing,
         0,
         exactly(""),
         [](const fs::path&, const e2e::Run& r) { EXPECT_EQ(r.out.rfind("vemo2swf ", 0), 0u); }},
        {"unknown option",
         {"-x", "show.vmd", "b.swf"},
         nothing,
         2,
         exactly(lineOf("vemo2swf: unknown option '-x'") + kTryHelp),
         [](const fs::path& dir, const e2e::Run&) { EXPECT_FALSE(fs::exists(dir / "b.swf")); }},
        {"-h is --help",
         {"-h"},
         nothing,
         0,
         exactly(""),
         [](const fs::path&, const e2e::Run& r) { EXPECT_EQ(r.out.rfind("Usage:\n", 0), 0u); }},
        // An option before its mode is read as after it.
        {"an option before --serve",
         {"--port", "99999", "--serve", "."},
         nothing,
         2,
         exactly(lineOf("vemo2swf: --port needs a whole number from 0 to 65535, not '99999'") + kTryHelp),
         fine},
        {"an option before --batch",
         {"-o", "out", "--batch", "missing.vmd"},
         nothing,
         2,
         exactly(lineOf("vemo2swf: 'missing.vmd' does not exist") + kTryHelp),
         [](const fs::path& dir, const e2e::Run&) { EXPECT_FALSE(fs::exists(dir / "out")); }},
        {"a number as a person writes it",
         {"--batch", "show.vmd", "-o", "out", "--timeout", "soon"},
         nothing,
         2,
         exactly(lineOf("vemo2swf: --timeout needs a number from 0 to 1000000000, not 'soon'") + kTryHelp),
         fine},
        {"two arguments",
         {"-e", "show.vmd"},
         nothing,
         2,
         exactly(lineOf("vemo2swf: -e needs a source and a destination") + kTryHelp),
         fine},
        {"four arguments",
         {"-e", "dir", "show.vmd", "a.swf"},
         nothing,
         2,
         exactly(lineOf("vemo2swf: -e needs a source and a destination; 'a.swf' is one too many") + kTryHelp),
         [](const fs::path& dir, const e2e::Run&) { EXPECT_FALSE(fs::exists(dir / "a.swf")); }},
        {"export",
         {"-e", "show.vmd", "c.swf"},
         nothing,
         0,
         wrote("c.swf", showcaseFigures),
         [](const fs::path& dir, const e2e::Run&) { EXPECT_TRUE(isMovie(e2e::slurp(dir / "c.swf"))); }},
        {"quiet, given before -e",
         {"-q", "-e", "show.vmd", "c.swf"},
         nothing,
         0,
         exactly(""),
         [](const fs::path& dir, const e2e::Run&) { EXPECT_TRUE(isMovie(e2e::slurp(dir / "c.swf"))); }},
        {"a relative destination lands beside the design",
         {"-e", "sub/in folder.vmd", "d.swf"},
         nothing,
         0,
         [](const fs::path& dir) {
             // The destination is resolved against the design's folder and printed without
             // normalisation; there is no JPEG note because saveDesign's design holds only a
             // rectangle.
             return "vemo2swf: wrote '" + (dir / "sub" / "d.swf").string() +
                    "': " + std::to_string(fs::file_size(dir / "sub" / "d.swf")) +
                    " bytes, 1 scene, 7 frames, 0 warnings\n";
         },
         [](const fs::path& dir, const e2e::Run&) { EXPECT_FALSE(fs::exists(dir / "d.swf")); }},
        {"missing design",
         {"-e", "missing.vmd", "e.swf"},
         nothing,
         1,
         exactly("vemo2swf: cannot export 'missing.vmd': No such file or directory\n"),
         [](const fs::path& dir, const e2e::Run&) { EXPECT_FALSE(fs::exists(dir / "e.swf")); }},
        {"damaged design, over an old movie",
         {"-e", "broken.vmd", "old.swf"},
         [&](const fs::path& dir) {
             // Keeping the first 3000 bytes makes the design fail partway through loading; old.swf
             // must keep its text, so a failed export never touches the destination.
             std::ofstream(dir / "broken.vmd", std::ios::binary) << design.substr(0, 3000);
             std::ofstream(dir / "old.swf", std::ios::binary) << oldMovie;
         },
         1,
         exactly("vemo2swf: cannot export 'broken.vmd': corrupted file (Invalid string length in file)\n"),
         [&](const fs::path& dir, const e2e::Run&) { EXPECT_EQ(e2e::slurp(dir / "old.swf"), oldMovie); }},
        {"the design as its own destination",
         {"-e", "show.vmd", "show.vmd"},
         nothing,
         1,
         [](const fs::path& dir) {
             // Giving the same name as source and destination is caught and named explicitly; the
             // next three cases reach the design through another path, a hard link and a symlink,
             // and only the refusal line and the unchanged design are checked.
             return "vemo2swf: cannot export 'show.vmd': cannot write '" + (dir / "show.vmd").string() +
                    "': it is the design file itself\n";
         },
         designIntact},
        {"the design by another path",
         {"-e", "show.vmd", "sub/../show.vmd"},
         nothing,
         1,
         nullptr,
         designIntact},
        {"a hard link to the design",
         {"-e", "show.vmd", "hard.swf"},
         [](const fs::path& dir) { fs::create_hard_link(dir / "show.vmd", dir / "hard.swf"); },
         1,
         nullptr,
         designIntact},
        {"a link to the design",
         {"-e", "show.vmd", "alias.swf"},
         [](const fs::path& dir) { fs::create_symlink("show.vmd", dir / "alias.swf"); },
         1,
         nullptr,
         [designIntact](const fs::path& dir, const e2e::Run& r) {
             // Beyond the unchanged design, the link itself must still be a link, so the refusal
             // did not replace it with a regular file.
             designIntact(dir, r);
             EXPECT_TRUE(fs::is_symlink(dir / "alias.swf"));
         }},
        {"a FIFO",
         {"-e", "show.vmd", "fifo.swf"},
         [](const fs::path& dir) { ASSERT_EQ(::mkfifo((dir / "fifo.swf").c_str(), 0644), 0); },
         1,
         [](const fs::path& dir) {
             // The check uses lstat through modeOf, so it confirms that the FIFO itself is still
             // there and was neither opened for writing nor replaced.
             return "vemo2swf: cannot export 'show.vmd': cannot write '" + (dir / "fifo.swf").string() +
                    "': it is a FIFO, not a regular file\n";
         },
         [](const fs::path& dir, const e2e::Run&) { EXPECT_TRUE(S_ISFIFO(modeOf(dir / "fifo.swf"))); }},
        {"a socket",
         {"-e", "show.vmd", "socket.swf"},
         [](const fs::path& dir) { makeSocket(dir / "socket.swf"); },
         1,
         nullptr,
         [](const fs::path& dir, const e2e::Run& r) {
             // Only the reason is matched here; the shared refusal rule checks the rest of the
             // line.
             EXPECT_TRUE(S_ISSOCK(modeOf(dir / "socket.swf")));
             EXPECT_NE(r.err.find("it is a socket, not a regular file"), std::string::npos);
         }},
        {"a folder",
         {"-e", "show.vmd", "folder.swf"},
         [](const fs::path& dir) { fs::create_directory(dir / "folder.swf"); },
         1,
         nullptr,
         [](const fs::path& dir, const e2e::Run& r) {
             // The folder must survive, and the reason names it as a folder rather than giving a
             // system error.
             EXPECT_TRUE(fs::is_directory(dir / "folder.swf"));
             EXPECT_NE(r.err.find("it is a folder, not a regular file"), std::string::npos);
         }},
        {"a link to a movie is written through",
         {"-e", "show.vmd", "link.swf"},
         [&](const fs::path& dir) {
             // The link is relative, so it resolves from the case folder to movies/real.swf, which
             // holds old text that the export replaces.
             fs::create_directory(dir / "movies");
             std::ofstream(dir / "movies" / "real.swf", std::ios::binary) << oldMovie;
             fs::create_symlink("movies/real.swf", dir / "link.swf");
         },
         0,
         wrote("link.swf", showcaseFigures),
         [](const fs::path& dir, const e2e::Run&) {
             // Writing through a link keeps it a link that still points at the same target, while
             // the movie lands in the target.
             EXPECT_TRUE(fs::is_symlink(dir / "link.swf"));
             EXPECT_EQ(fs::read_symlink(dir / "link.swf"), "movies/real.swf");
             EXPECT_TRUE(isMovie(e2e::slurp(dir / "movies" / "real.swf")));
             // Exactly one entry in movies shows that nothing else, such as a leftover temporary
             // file, was made beside the target.
             EXPECT_EQ(std::distance(fs::directory_iterator(dir / "movies"), fs::directory_iterator()), 1);
         }},
        {"a replaced movie keeps its permissions",
         {"-e", "show.vmd", "kept.swf"},
         [&](const fs::path& dir) {
             // 0640 is set before the run; after it, the permission bits (masked with 07777) must
             // still be 0640 even though the contents are now a movie.
             std::ofstream(dir / "kept.swf", std::ios::binary) << oldMovie;
             fs::permissions(dir / "kept.swf", fs::perms(0640));
         },
         0,
         wrote("kept.swf", showcaseFigures),
         [](const fs::path& dir, const e2e::Run&) {
             EXPECT_EQ(modeOf(dir / "kept.swf") & 07777, 0640u);
             EXPECT_TRUE(isMovie(e2e::slurp(dir / "kept.swf")));
         }},
        {"standard output",
         {"-e", "show.vmd", "-"},
         nothing,
         0,
         [&](const fs::path&) {
             // The size in the message is that of the reference export, since standard output
             // leaves no file to measure; the note and the wrote line still go to standard error.
             return "vemo2swf: note: images/bands.jpg is a progressive JPEG; embedded as baseline\n"
                    "vemo2swf: wrote '-': " +
                    std::to_string(e2e::slurp(root / "case-c.swf").size()) + " bytes, " + showcaseFigures +
                    "\n";
         },
         [&](const fs::path& dir, const e2e::Run& r) {
             // This relies on repeated exports giving identical bytes, which the Showcase test
             // checks on its own.
             EXPECT_EQ(r.out, e2e::slurp(root / "case-c.swf"));
             // A single dash means standard output, so no file of that name may appear.
             EXPECT_FALSE(fs::exists(dir / "-"));
         }},
        {"a destination without .swf",
         {"-e", "show.vmd", "movie.out"},
         nothing,
         0,
         [&](const fs::path& dir) {
             // The unusual suffix is only a warning: the movie is still written, and the warning
             // raises the count in the summary to 1.
             return "vemo2swf: warning: the movie '" + (dir / "movie.out").string() +
                    "' does not end in .swf\n" + wrote("movie.out", "4 scenes, 172 frames, 1 warning")(dir);
         },
         fine},
        // Nothing that is not a movie is ever replaced by one, and nothing is written first.
        {"another design as the destination",
         {"-e", "show.vmd", "other.vmd"},
         [&](const fs::path& dir) { std::ofstream(dir / "other.vmd", std::ios::binary) << oldMovie; },
         1,
         [](const fs::path& dir) {
             // The name alone is enough: other.vmd holds text that is not a design and is still
             // refused and left as it was.
             return "vemo2swf: cannot export 'show.vmd': cannot write '" + (dir / "other.vmd").string() +
                    "': it is named as a design file\n";
         },
         [&](const fs::path& dir, const e2e::Run&) { EXPECT_EQ(e2e::slurp(dir / "other.vmd"), oldMovie); }},
        {"a new file named as a player file",
         {"-e", "show.vmd", "new.VMX"},
         nothing,
         1,
         nullptr,
         [](const fs::path& dir, const e2e::Run& r) {
             // The upper-case suffix is refused as well, and because the file did not exist
             // before, nothing may be created.
             EXPECT_FALSE(fs::exists(dir / "new.VMX"));
             EXPECT_NE(r.err.find("it is named as a design file"), std::string::npos);
         }},
        {"a design under another name",
         {"-e", "show.vmd", "backup.bin"},
         [&](const fs::path& dir) { fs::copy_file(dir / "show.vmd", dir / "backup.bin"); },
         1,
         [](const fs::path& dir) {
             // Here the refusal comes from the contents, a copy of the design under a .bin name,
             // and the copy stays byte for byte the same.
             return "vemo2swf: cannot export 'show.vmd': cannot write '" + (dir / "backup.bin").string() +
                    "': it is a design file\n";
         },
         [&](const fs::path& dir, const e2e::Run&) { EXPECT_EQ(e2e::slurp(dir / "backup.bin"), design); }},
        {"a picture",
         {"-e", "show.vmd", "images/bands.jpg"},
         nothing,
         1,
         [](const fs::path& dir) {
             // Refused by its .jpg name; the check compares against the showcase's own picture,
             // not against the case folder's copy.
             return "vemo2swf: cannot export 'show.vmd': cannot write '" +
                    (dir / "images" / "bands.jpg").string() + "': it is a picture\n";
         },
         [](const fs::path& dir, const e2e::Run&) {
             // Reading the original next to examples/showcase.vmd makes sure the copy in the case
             // folder was not rewritten in place.
             EXPECT_EQ(e2e::slurp(dir / "images" / "bands.jpg"),
                       e2e::slurp(e2e::showcase().parent_path() / "images" / "bands.jpg"));
         }},
        {"a picture by its first bytes",
         {"-e", "show.vmd", "photo.dat"},
         [](const fs::path& dir) { fs::copy_file(dir / "images" / "window.png", dir / "photo.dat"); },
         1,
         nullptr,
         [](const fs::path& dir, const e2e::Run& r) {
             // photo.dat has no picture suffix, so this refusal can only come from its first
             // bytes, which are those of a PNG.
             EXPECT_EQ(e2e::slurp(dir / "photo.dat"), e2e::slurp(dir / "images" / "window.png"));
             EXPECT_NE(r.err.find("it is a picture"), std::string::npos);
         }},
        {"the page of --html would be the movie",
         {"--html", "-e", "show.vmd", "show.html"},
         nothing,
         1,
         [](const fs::path& dir) {
             // The page of site/show.swf is site/show.html (as the later cases show), so a
             // destination of show.html would make the movie and its page one file; neither it nor
             // the player folder may be written.
             return "vemo2swf: cannot export 'show.vmd': the movie and its page would be the same file '" +
                    (dir / "show.html").string() + "'\n";
         },
         [](const fs::path& dir, const e2e::Run&) {
             EXPECT_FALSE(fs::exists(dir / "show.html"));
             EXPECT_FALSE(fs::exists(dir / "player"));
         }},
        // A destination that cannot be written is found before the design is loaded (no note about
        // its pictures is printed), and leaves nothing behind.
        {"a missing folder",
         {"-e", "show.vmd", "missing/x.swf"},
         nothing,
         1,
         [](const fs::path& dir) {
             // The message says cannot create and carries no JPEG note, showing the destination is
             // checked before the design is loaded; the missing folder must not be made.
             return "vemo2swf: cannot export 'show.vmd': cannot create '" +
                    (dir / "missing" / "x.swf").string() + "': No such file or directory\n";
         },
         [](const fs::path& dir, const e2e::Run&) { EXPECT_FALSE(fs::exists(dir / "missing")); }},
        {"a folder no file can be made in",
         {"-e", "show.vmd", "/sys/vemo2swf-test.swf"},
         nothing,
         1,
         nullptr,
         [](const fs::path&, const e2e::Run& r) {
             // The absolute path is printed as given; the absence of any note shows the failure
             // came before loading.
             EXPECT_NE(r.err.find(": cannot create '/sys/vemo2swf-test.swf': "), std::string::npos) << r.err;
             EXPECT_EQ(r.err.find("note:"), std::string::npos) << r.err;
         }},
        {"a source that is a FIFO",
         {"-e", "fifo.vmd", "fifo.swf"},
         [](const fs::path& dir) { ASSERT_EQ(::mkfifo((dir / "fifo.vmd").c_str(), 0644), 0); },
         1,
         exactly("vemo2swf: cannot export 'fifo.vmd': it is a FIFO, not a regular file\n"),
         [](const fs::path& dir, const e2e::Run&) { EXPECT_FALSE(fs::exists(dir / "fifo.swf")); }},
        // Names are quoted one way, with what a terminal would not show as itself escaped: the
        // reason after a newline in a name is not lost, an escape sequence does not reach the terminal.
        {"a newline in the design's name",
         {"-e", "new\nline.vmd", "x.swf"},
         nothing,
         1,
         exactly("vemo2swf: cannot export 'new\\nline.vmd': No such file or directory\n"),
         fine},
        {"a terminal escape in the design's name",
         {"-e", "evil\x1b]0;PWNED\a.vmd", "x.swf"},
         [&](const fs::path& dir) {
             // The file really exists with the escape in its name and holds a truncated design, so
             // the error comes from loading, and its name is printed with \x1B and \x07 in place
             // of the raw bytes.
             std::ofstream(dir / "evil\x1b]0;PWNED\a.vmd", std::ios::binary) << design.substr(0, 3000);
         },
         1,
         exactly(
             "vemo2swf: cannot export 'evil\\x1B]0;PWNED\\x07.vmd': corrupted file (Invalid string length in "
             "file)\n"),
         fine},
        {"a tab and a byte that is not UTF-8 in the movie's name",
         {"-e", "show.vmd", "tab\tand\xff.swf"},
         nothing,
         0,
         [](const fs::path& dir) {
             // Only the file name part needs escaping here: the tab becomes \t and the byte 0xFF
             // becomes \xFF, while the export still succeeds with status 0.
             return "vemo2swf: note: images/bands.jpg is a progressive JPEG; embedded as baseline\n"
                    "vemo2swf: wrote '" +
                    dir.string() +
                    "/tab\\tand\\xFF.swf': " + std::to_string(fs::file_size(dir / "tab\tand\xff.swf")) +
                    " bytes, 4 scenes, 172 frames, 0 warnings\n";
         },
         fine},
        // -q also leaves out the line of --html's page; without it, that line is on standard error.
        {"the page of --html, quiet",
         {"-q", "--html", "-e", "show.vmd", "site/show.swf"},
         [](const fs::path& dir) { fs::create_directory(dir / "site"); },
         0,
         exactly(""),
         [](const fs::path& dir, const e2e::Run& r) {
             // -q silences both lines and writes nothing to standard output, yet the page is still
             // made beside the movie.
             EXPECT_EQ(r.out, "");
             EXPECT_TRUE(fs::exists(dir / "site" / "show.html"));
         }},
        {"the page of --html",
         {"--html", "-e", "show.vmd", "site/show.swf"},
         [](const fs::path& dir) { fs::create_directory(dir / "site"); },
         0,
         [&](const fs::path& dir) {
             // Without -q there are two lines on standard error: the movie line, then the page
             // line with a --serve hint that names the site folder.
             return wrote("site/show.swf", showcaseFigures)(dir) + "vemo2swf: wrote '" +
                    (dir / "site" / "show.html").string() +
                    "' (serve its folder to watch it: vemo2swf --serve '" + (dir / "site").string() + "')\n";
         },
         [](const fs::path&, const e2e::Run& r) { EXPECT_EQ(r.out, ""); }},
        {"the page of --html where a page of someone else's lies",
         {"--html", "-e", "show.vmd", "site/show.swf"},
         [](const fs::path& dir) {
             // A page that the program did not write is refused before the export starts, so site
             // holds only that page afterwards, with no movie and no player folder.
             fs::create_directory(dir / "site");
             std::ofstream(dir / "site" / "show.html") << "<!doctype html><title>Our show</title>\n";
         },
         1,
         [](const fs::path& dir) {
             return "vemo2swf: cannot export 'show.vmd': '" + (dir / "site" / "show.html").string() +
                    "' was not written by vemo2swf: it is left as it is (move it, or give the movie another "
                    "name)\n";
         },
         [](const fs::path& dir, const e2e::Run&) {
             EXPECT_EQ(e2e::slurp(dir / "site" / "show.html"), "<!doctype html><title>Our show</title>\n");
             EXPECT_FALSE(fs::exists(dir / "site" / "show.swf")) << "refused before the export";
             EXPECT_FALSE(fs::exists(dir / "site" / "player"));
         }},
        {"a scene longer than a movie holds",
         {"-e", "long.vmd", "long.swf"},
         [](const fs::path& dir) { saveDesign(dir / "long.vmd", 2000000000); },
         1,
         exactly(
             "vemo2swf: cannot export 'long.vmd': scene 1 \"Intro\" lasts 2000000000 ms (555 h 33 min 20 s), "
             "longer than a movie can hold: at 25 frames per second a scene lasts at most 2621359 ms "
             "(43 min 41 s)\n"),
         [](const fs::path& dir, const e2e::Run&) { EXPECT_FALSE(fs::exists(dir / "long.swf")); }},
        {"the longest scene that fits",
         {"-q", "-e", "fits.vmd", "fits.swf"},
         [](const fs::path& dir) { saveDesign(dir / "fits.vmd", 2621359); },
         0,
         exactly(""),
         [](const fs::path& dir, const e2e::Run&) { EXPECT_TRUE(isMovie(e2e::slurp(dir / "fits.swf"))); }},
    };

    // The movie of the plain export, for the standard-output case to compare with.
    {
        // The reference movie is exported with -q into root/case-c.swf, outside every case folder;
        // it has to exist before the standard-output case runs.
        const fs::path dir = root / "reference";
        fs::create_directories(dir);
        fs::copy(e2e::showcase().parent_path() / "images", dir / "images");
        fs::copy_file(e2e::showcase(), dir / "show.vmd");
        ASSERT_EQ(
            e2e::runProgram(VEMO_EXE, {"-q", "-e", "show.vmd", (root / "case-c.swf").string()}, dir).status,
            0);
    }
    // index gives each case its own folder name, so no case sees files left by another.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = root / ("case-" + std::to_string(index++));
        // sub has to exist before saveDesign writes sub/in folder.vmd into it.
        fs::create_directories(dir / "sub");
        // The images go next to show.vmd, matching their layout beside the showcase in examples.
        fs::copy(e2e::showcase().parent_path() / "images", dir / "images");
        fs::copy_file(e2e::showcase(), dir / "show.vmd");
        // Every case gets this 200 ms design, even the cases that only use show.vmd.
        saveDesign(dir / "sub" / "in folder.vmd", 200);
        c.prepare(dir);
        const e2e::Run r = e2e::runProgram(VEMO_EXE, c.args, dir, {}, 60);
        // Standard error is printed on a status mismatch, which is usually the quickest clue to
        // what went wrong.
        EXPECT_EQ(r.status, c.status) << r.err;
        // err(dir) is evaluated only after the run, so the sizes it reads come from the files that
        // the run wrote.
        if (c.err) {
            EXPECT_EQ(r.err, c.err(dir));
        } else {
            // Refusals: one line naming the source.
            EXPECT_EQ(r.err.rfind("vemo2swf: cannot export 'show.vmd': ", 0), 0u) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
        // The case's own check runs after the stream checks, so a failure in it still reports
        // both.
        c.check(dir, r);
        // No temporary file is left anywhere.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    }
}

// With no arguments the program tries to open a window; without a display it exits with status 1
// and prints the help hint.
TEST(CommandLine, WithoutArgumentsAndWithoutADisplayItSaysSo)
{
    const e2e::Run r = e2e::runProgram(VEMO_EXE, {}, e2e::scratch("no-display"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "vemo2swf: no display to open the window on (is DISPLAY set?)\nTry 'vemo2swf --help'.\n");
}

// Both exports use the same absolute design path and differ only in the movie's name; the size
// floor keeps two empty or trivial outputs from passing as equal.
TEST(Showcase, ExportingTheSameDesignTwiceGivesIdenticalBytes)
{
    const auto dir = e2e::scratch("twice");
    const std::string design = e2e::showcase().string();
    ASSERT_EQ(e2e::runProgram(VEMO_EXE, {"-e", design, (dir / "one.swf").string()}, dir).status, 0);
    ASSERT_EQ(e2e::runProgram(VEMO_EXE, {"-e", design, (dir / "two.swf").string()}, dir).status, 0);
    const std::string one = e2e::slurp(dir / "one.swf"), two = e2e::slurp(dir / "two.swf");
    EXPECT_GT(one.size(), 1000u);
    EXPECT_EQ(one, two);
}

// The generator writes showcase.vmd and its images folder into a scratch folder, and each must
// equal its committed counterpart byte for byte; the failure message gives the command that
// refreshes them.
TEST(Showcase, TheGeneratorStillMakesTheCommittedExample)
{
    const auto dir = e2e::scratch("generator");
    const e2e::Run r = e2e::runProgram(VEMO_MAKE_SHOWCASE, {(dir / "showcase.vmd").string()}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(e2e::slurp(dir / "showcase.vmd"), e2e::slurp(e2e::showcase()))
        << "examples/showcase.vmd is out of date: run make_showcase examples/showcase.vmd";
    // The picture files it names, written beside it.
    for (const char* picture : {"blocks.gif", "stripes.jpg", "window.png", "bands.jpg"}) {
        const auto made = dir / "images" / picture,
                   committed = e2e::showcase().parent_path() / "images" / picture;
        // The existence check is an ASSERT, so a missing picture stops the test before slurp reads
        // a file that is not there.
        ASSERT_TRUE(std::filesystem::exists(made)) << made;
        EXPECT_EQ(e2e::slurp(made), e2e::slurp(committed))
            << "examples/images/" << picture << " is out of date: run make_showcase examples/showcase.vmd";
    }
}

} // namespace
