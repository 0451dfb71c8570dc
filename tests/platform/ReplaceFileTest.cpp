// Replacing a file: the old one is never lost, links stay links, permissions stay, and what is not a
// regular file is refused untouched.
#include <gtest/gtest.h>

#include "platform/ReplaceFile.h"
#include "support/DesignSamples.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ReplaceFile, WritesThroughLinksKeepsPermissionsAndLeavesNoTemporaryFile)
{
    testsupport::TempDir dir;
    const fs::path plain = dir.path() / "new.json";
    EXPECT_EQ(platform::replaceFile(plain.string(), {"{\"a\":", "1}"}), 7u);
    EXPECT_EQ(contentOf(plain), "{\"a\":1}");

    const fs::path kept = dir.path() / "kept.swf";
    std::ofstream(kept) << "old";
    fs::permissions(kept, fs::perms(0604));
    platform::replaceFile(kept.string(), {"newer"});
    EXPECT_EQ(contentOf(kept), "newer");
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0604));

    // A chain of links, relative and absolute, and a link whose file does not exist yet.
    fs::create_directory(dir.path() / "real");
    std::ofstream(dir.path() / "real" / "movie.swf") << "old";
    fs::create_symlink("real/movie.swf", dir.path() / "first.swf");
    fs::create_symlink(dir.path() / "first.swf", dir.path() / "second.swf");
    fs::create_symlink("real/later.swf", dir.path() / "dangling.swf");
    platform::replaceFile((dir.path() / "second.swf").string(), {"through"});
    platform::replaceFile((dir.path() / "dangling.swf").string(), {"made"});
    EXPECT_TRUE(fs::is_symlink(dir.path() / "first.swf"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "second.swf"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.swf"));
    EXPECT_EQ(contentOf(dir.path() / "real" / "movie.swf"), "through");
    EXPECT_EQ(contentOf(dir.path() / "real" / "later.swf"), "made");

    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST(ReplaceFile, WhatIsNotARegularFileIsRefusedAndLeftAsItWas)
{
    testsupport::TempDir dir;
    const fs::path fifo = dir.path() / "fifo.swf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(dir.path() / "folder.swf");
    fs::create_symlink("fifo.swf", dir.path() / "to-fifo.swf");
    struct Case {
        fs::path path;
        std::string reason;
    };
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
            ADD_FAILURE() << "no error";
        } catch (const platform::FileWriteError& e) {
            EXPECT_NE(std::string(e.what()).find("'" + c.path.string() + "'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.swf"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "to-fifo.swf"));
    EXPECT_THROW(platform::checkReplaceable(fifo.string()), platform::FileWriteError);
    EXPECT_NO_THROW(platform::checkReplaceable((dir.path() / "new.swf").string()));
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
    EXPECT_FALSE(platform::sameFile(show, (dir.path() / "other.vmd").string()));
    EXPECT_FALSE(platform::sameFile(show, (dir.path() / "missing.swf").string()));
}

} // namespace
