// Replacing a file: the old one is never lost, links stay links, permissions stay, and what is not a
// regular file is refused untouched.
#include <gtest/gtest.h>

#include "platform/ReplaceFile.h"
#include "support/DesignSamples.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, since
// both iterators then compare equal at once.
std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ReplaceFile, WritesThroughLinksKeepsPermissionsAndLeavesNoTemporaryFile)
{
    testsupport::TempDir dir;
    const fs::path plain = dir.path() / "new.json";
    // The returned count is the bytes written across all the pieces: "{\"a\":" is 5 and "1}" is 2,
    // so 7, for a file that did not exist before.
    EXPECT_EQ(platform::replaceFile(plain.string(), {"{\"a\":", "1}"}), 7u);
    EXPECT_EQ(contentOf(plain), "{\"a\":1}");

    const fs::path kept = dir.path() / "kept.swf";
    std::ofstream(kept) << "old";
    // An unusual mode, so that it can only survive the replacement if it is carried over on
    // purpose.
    fs::permissions(kept, fs::perms(0604));
    platform::replaceFile(kept.string(), {"newer"});
    EXPECT_EQ(contentOf(kept), "newer");
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0604));

    // A chain of links, relative and absolute, and a link whose file does not exist yet.
    fs::create_directory(dir.path() / "real");
    std::ofstream(dir.path() / "real" / "movie.swf") << "old";
    // A relative link resolves from the link's own folder, so first.swf reaches real/movie.swf;
    // second.swf then points at first.swf by an absolute path, making a chain of two.
    fs::create_symlink("real/movie.swf", dir.path() / "first.swf");
    fs::create_symlink(dir.path() / "first.swf", dir.path() / "second.swf");
    fs::create_symlink("real/later.swf", dir.path() / "dangling.swf");
    // Writing through the chain must land in real/movie.swf, and the dangling link must create
    // real/later.swf, while all three names stay links.
    platform::replaceFile((dir.path() / "second.swf").string(), {"through"});
    platform::replaceFile((dir.path() / "dangling.swf").string(), {"made"});
    EXPECT_TRUE(fs::is_symlink(dir.path() / "first.swf"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "second.swf"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.swf"));
    EXPECT_EQ(contentOf(dir.path() / "real" / "movie.swf"), "through");
    EXPECT_EQ(contentOf(dir.path() / "real" / "later.swf"), "made");

    // Recursive, so that a temporary left in the real folder behind a link is caught too.
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST(ReplaceFile, WhatIsNotARegularFileIsRefusedAndLeftAsItWas)
{
    testsupport::TempDir dir;
    const fs::path fifo = dir.path() / "fifo.swf";
    // ASSERT rather than EXPECT: without the FIFO, every case below would test the wrong thing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(dir.path() / "folder.swf");
    fs::create_symlink("fifo.swf", dir.path() / "to-fifo.swf");
    struct Case {
        fs::path path;
        std::string reason;
    };
    // Each failure must quote the path as given and state why; the link to the FIFO is refused as
    // a FIFO, so links are followed before the check, and a missing folder reports the system's
    // error text.
    const Case cases[] = {
        {fifo, "it is a FIFO, not a regular file"},
        {dir.path() / "folder.swf", "it is a folder, not a regular file"},
        {dir.path() / "to-fifo.swf", "it is a FIFO, not a regular file"},
        {dir.path() / "missing" / "x.swf", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            platform::replaceFile(c.path.string(), {"bytes"});
            // Reached only when replaceFile returned instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const platform::FileWriteError& e) {
            EXPECT_NE(std::string(e.what()).find("'" + c.path.string() + "'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // Refusing must not disturb the target: each one is still there, and still of its kind.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.swf"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "to-fifo.swf"));
    EXPECT_THROW(platform::checkReplaceable(fifo.string()), platform::FileWriteError);
    // A name that does not exist yet, in a folder that does, is replaceable.
    EXPECT_NO_THROW(platform::checkReplaceable((dir.path() / "new.swf").string()));
}

// Whatever stops a writer (a failure it reports, an exception, a file dropped before commit), the
// destination keeps its old bytes and no temporary file stays beside it.
TEST(ReplaceFile, AWriterThatStopsLeavesTheOldFileAndNoTemporary)
{
    testsupport::TempDir dir;
    const fs::path path = dir.path() / "show.swf";
    const struct {
        const char* name;
        std::function<void()> write;
    } cases[] = {
        {"writer reports a failure",
         [&] { platform::replaceFileWith(path.string(), [](std::FILE*) { return false; }); }},
        {"writer throws",
         [&] {
             platform::replaceFileWith(path.string(), [](std::FILE* file) -> bool {
                 std::fputs("half a movie", file);
                 throw std::runtime_error("the export stopped");
             });
         }},
        {"dropped before commit",
         [&] {
             platform::ReplacingFile file(path.string());
             std::fputs("half a movie", file.file());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored before every case, so that each case starts from the same old bytes whatever
        // the one before it did.
        std::ofstream(path) << "old";
        // Exceptions are swallowed because only the outcome on disk is checked, not how each
        // writer reports its stop.
        try {
            c.write();
        } catch (const std::exception&) {
        }
        EXPECT_EQ(contentOf(path), "old");
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        // Only the destination may remain in the folder: no temporary from any of the three stops.
        EXPECT_EQ(names, std::vector<std::string>{"show.swf"});
    }
    platform::ReplacingFile file(path.string());
    std::fputs("new", file.file());
    // commit returns the bytes written, 3 for "new", and only then is the destination replaced.
    EXPECT_EQ(file.commit(), 3u);
    EXPECT_EQ(contentOf(path), "new");
}

TEST(ReplaceFile, SameFileFollowsLinksAndPaths)
{
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "show.vmd") << "design";
    std::ofstream(dir.path() / "other.vmd") << "design";
    fs::create_symlink("show.vmd", dir.path() / "link.swf");
    fs::create_hard_link(dir.path() / "show.vmd", dir.path() / "hard.swf");
    fs::create_directory(dir.path() / "sub");
    const std::string show = (dir.path() / "show.vmd").string();
    EXPECT_TRUE(platform::sameFile(show, (dir.path() / "link.swf").string()));
    EXPECT_TRUE(platform::sameFile(show, (dir.path() / "hard.swf").string()));
    EXPECT_TRUE(platform::sameFile(show, (dir.path() / "sub" / ".." / "show.vmd").string()));
    // Equal contents are not enough: a different file is a different file, and a path that does
    // not exist matches nothing.
    EXPECT_FALSE(platform::sameFile(show, (dir.path() / "other.vmd").string()));
    EXPECT_FALSE(platform::sameFile(show, (dir.path() / "missing.swf").string()));
}

TEST(ReplaceFile, AFolderThatCannotBeWrittenIsFoundBeforeAnyWork)
{
    testsupport::TempDir dir;
    EXPECT_NO_THROW(platform::checkWritable((dir.path() / "r.json").string()));
    // The check must not create the file it asks about.
    EXPECT_FALSE(fs::exists(dir.path() / "r.json"));
    EXPECT_THROW(platform::checkWritable((dir.path() / "missing" / "r.json").string()),
                 platform::FileWriteError);
    EXPECT_THROW(platform::checkWritable(dir.path().string()), platform::FileWriteError); // a folder
    // No check may leave anything behind, not even a probe file.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 0u);
}

// Many files written one after the other: each new file stays complete beside its destination, which
// is untouched until commitReplacement puts the file in place (keeping what replaceFile keeps).
TEST(ReplaceFile, ADeferredFileIsPutInPlaceLater)
{
    testsupport::TempDir dir;
    const fs::path movie = dir.path() / "a.swf";
    std::ofstream(movie) << "old";
    fs::permissions(movie, fs::perms(0640));
    std::optional<platform::PendingReplacement> pending;
    {
        platform::DeferredReplace deferred;
        // While a DeferredReplace is alive, replaceFile still writes and counts the bytes ("new "
        // 4 + "movie" 5 = 9), but leaves the new file as a temporary beside its destination.
        EXPECT_EQ(platform::replaceFile(movie.string(), {"new ", "movie"}), 9u);
        pending = deferred.take();
        // A replacement that nobody takes before the deferral ends is dropped: its destination is
        // never created, and its temporary is removed (the folder holds one file below).
        platform::replaceFile((dir.path() / "never.swf").string(), {"left untaken"});
    }
    ASSERT_TRUE(pending);
    EXPECT_EQ(contentOf(movie), "old");
    EXPECT_EQ(contentOf(pending->temporary), "new movie");
    EXPECT_EQ(pending->target, movie.string());
    // The temporary's name identifies the file it is for and this process as its writer.
    EXPECT_EQ(platform::temporaryWriter(fs::path(pending->temporary).filename().string(), "a.swf"),
              ::getpid());
    EXPECT_FALSE(fs::exists(dir.path() / "never.swf"));

    platform::commitReplacement(*pending);
    EXPECT_EQ(contentOf(movie), "new movie");
    EXPECT_EQ(fs::status(movie).permissions(), fs::perms(0640));
    // Not twice: the new file is gone, and the failure says so.
    EXPECT_THROW(platform::commitReplacement(*pending), platform::FileWriteError);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1u) << "no temporary file left";
    // Without a deferral, files are put in place at once, as always.
    platform::replaceFile(movie.string(), {"now"});
    EXPECT_EQ(contentOf(movie), "now");
}

// The temporary files are recognised by their names, with the process that writes them, so that what
// a killed process left can be cleared.
TEST(ReplaceFile, TemporaryNamesTellTheirFileAndWriter)
{
    const std::string longName(150, 'n');
    const struct {
        std::string candidate;
        std::string name;
        std::optional<int> writer;
    } cases[] = {
        {".a.swf.1234.0.tmp", "a.swf", 1234},
        {".a.swf.1234.17.tmp", "a.swf", 1234},
        {".a.swf.1234.0.tmp", "b.swf", std::nullopt},
        {".a.swf.1234.0.tmp", "a.sw", std::nullopt},
        {".a.swf.x.0.tmp", "a.swf", std::nullopt},
        {".a.swf.1234.tmp", "a.swf", std::nullopt},
        {"a.swf.1234.0.tmp", "a.swf", std::nullopt},
        {".a.swf.1234.0.tmpx", "a.swf", std::nullopt},
        {"." + longName.substr(0, 100) + ".99.3.tmp", longName, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::temporaryWriter(c.candidate, c.name), c.writer) << c.candidate;
}

} // namespace
