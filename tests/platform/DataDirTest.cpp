// Where the program finds its data: beside its own executable, the installed layout first.
#include <gtest/gtest.h>

#include "platform/DataDir.h"
#include "support/DesignSamples.h"

namespace {

namespace fs = std::filesystem;

TEST(DataDir, FoundBesideTheExecutableInstalledLayoutFirst)
{
    testsupport::TempDir dir;
    const fs::path installedExe = dir.path() / "usr" / "bin" / "vemo2swf";
    const fs::path buildExe = dir.path() / "build" / "vemo2swf";
    fs::create_directories(dir.path() / "usr" / "share" / "vemo2swf");
    fs::create_directories(dir.path() / "build" / "share" / "vemo2swf");
    EXPECT_EQ(platform::findDataDir(installedExe), dir.path() / "usr" / "share" / "vemo2swf");
    EXPECT_EQ(platform::findDataDir(buildExe), dir.path() / "build" / "share" / "vemo2swf");
    // The executable's folder here is usr/share/vemo2swf/elsewhere, and no share/vemo2swf exists
    // beside it or beside its parent, so nothing is found.
    EXPECT_EQ(platform::findDataDir(dir.path() / "usr" / "share" / "vemo2swf" / "elsewhere" / "x"),
              std::nullopt);

    // Both places there: the installed one wins.
    fs::create_directories(dir.path() / "share" / "vemo2swf");
    // For build/vemo2swf, the installed layout is the parent of the executable's folder plus
    // share/vemo2swf, here dir/share/vemo2swf, and it is checked before build/share/vemo2swf.
    EXPECT_EQ(platform::findDataDir(buildExe), dir.path() / "share" / "vemo2swf");
}

TEST(DataDir, TheRunningProgramsFolderHoldsTheFontRules)
{
    // This uses the running test binary's own location, so the check holds only when the test runs
    // from the build tree.
    EXPECT_EQ(platform::executablePath().filename(), "test_platform");
    const std::optional<fs::path> data = platform::dataDir();
    ASSERT_TRUE(data) << "the build places share/vemo2swf in the build tree";
    EXPECT_TRUE(fs::is_regular_file(platform::dataFile("fontconfig/vemo-fonts.conf")));
}

} // namespace
