/*
 * Tests the file-name helpers on plain strings and in a temporary folder. It covers finding and
 * matching extensions without regard to case, and deriving a name with another extension in the
 * case style of the old one. It also covers the reason text whyUnreadable returns for missing,
 * wrong-kind or forbidden paths, which is empty when the file can be read.
 */
#include "platform/FileNames.h"

#include "support/DesignSamples.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(FileNames, ExtensionsCompareIgnoringCase)
{
    struct Case {
        const char* path;
        const char* extension;
        bool design;
    };
    // Only the last path component's final suffix counts: a dot in a folder name gives nothing, a
    // name that is only a leading dot, such as .vmd, has no extension, and archive.vmd.bak is a
    // .bak file.
    const Case cases[] = {
        {"show.vmd", ".vmd", true},         {"Show.VMD", ".VMD", true},
        {"old/Player.Vmx", ".Vmx", true},   {"dir.vmd/show.png", ".png", false},
        {"archive.vmd.bak", ".bak", false}, {"shows/.vmd", "", false},
        {"noextension", "", false},         {"a.b/noextension", "", false},
        {"q.png", ".png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::extensionOf(c.path), c.extension);
        EXPECT_EQ(platform::isDesignFileName(c.path), c.design);
    }
    EXPECT_TRUE(platform::hasExtension("Movie.SWF", ".swf"));
    EXPECT_FALSE(platform::hasExtension("movie.swf2", ".swf"));
}

TEST(FileNames, DerivedNamesFollowTheCaseOfTheExtension)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* derived;
    };
    // An all-upper old extension makes the new one all upper; a mixed one such as .Vmd leaves the
    // new extension as it was passed.
    const Case cases[] = {
        {"show.vmd", ".vmx", "show.vmx"},
        {"SHOW.VMD", ".vmx", "SHOW.VMX"},
        {"Show.Vmd", ".vmx", "Show.vmx"},
        {"shows.v1/Show.VMX", ".vmd", "shows.v1/Show.VMD"},
        {"shows.v1/show", ".vmd", "shows.v1/show.vmd"},
        {"Show.VMD", ".cab", "Show.CAB"},
        {"Show.V2", ".vmx", "Show.VMX"}, // digits have no case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::withExtension(c.path, c.extension), c.derived);
    }
}

TEST(FileNames, AFileThatCannotBeReadSaysWhy)
{
    testsupport::TempDir dir;
    std::ofstream(dir.file("show.vmd")) << "x";
    std::filesystem::create_directories(dir.path() / "folder.vmd");
    EXPECT_EQ(platform::whyUnreadable(dir.file("show.vmd")), "");
    EXPECT_EQ(platform::whyUnreadable(dir.file("missing.vmd")), "No such file or directory");
    EXPECT_EQ(platform::whyUnreadable(dir.file("folder.vmd")), "Is a directory");
    // A regular file used as a folder gives the system's not-a-directory text.
    EXPECT_EQ(platform::whyUnreadable(dir.file("show.vmd/inner.vmd")), "Not a directory");
    // A FIFO would wait for a writer for ever, a device may never end: refused, without waiting.
    ASSERT_EQ(::mkfifo(dir.file("fifo.vmd").c_str(), 0644), 0);
    EXPECT_EQ(platform::whyUnreadable(dir.file("fifo.vmd")), "it is a FIFO, not a regular file");
    EXPECT_EQ(platform::whyUnreadable("/dev/zero"), "it is a device, not a regular file");
    if (::geteuid() != 0) { // the superuser reads every file
        // Permissions are removed last because the empty-reason check above needs show.vmd to be
        // readable.
        std::filesystem::permissions(dir.path() / "show.vmd", std::filesystem::perms::none);
        EXPECT_EQ(platform::whyUnreadable(dir.file("show.vmd")), "Permission denied");
    }
}

} // namespace
