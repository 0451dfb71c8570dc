#include "platform/FileNames.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, ExtensionsCompareIgnoringCase)
{
    struct Case {
        const char* path;
        const char* extension;
        bool design;
    };
    const Case cases[] = {
        {"show.vmd", ".vmd", true},
        {"Show.VMD", ".VMD", true},
        {"old/Player.Vmx", ".Vmx", true},
        {"dir.vmd/show.png", ".png", false},
        {"archive.vmd.bak", ".bak", false},
        {"shows/.vmd", "", false},
        {"noextension", "", false},
        {"a.b/noextension", "", false},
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

} // namespace
