// File names written on Windows: taking them apart, comparing them ignoring case, and finding them
// in a folder tree whose names differ in case or are UTF-8.
#include "platform/WindowsPath.h"

#include "support/DesignSamples.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::WindowsPath;
using Root = WindowsPath::Root;
using Parts = std::vector<std::string>;

TEST(WindowsPath, StoredNamesAreSplitOnBothSeparators)
{
    struct Case {
        const char* stored;
        Root root;
        Parts components;
    };
    const Case cases[] = {
        {"pic.gif", Root::Relative, {"pic.gif"}},
        {"images\\pic.gif", Root::Relative, {"images", "pic.gif"}},
        {"images/sub\\pic.gif", Root::Relative, {"images", "sub", "pic.gif"}},
        {"C:\\shows\\IMAGES\\Photo.JPG", Root::Windows, {"shows", "IMAGES", "Photo.JPG"}},
        {"d:/shows/Photo.JPG", Root::Windows, {"shows", "Photo.JPG"}},
        {"C:Photo.JPG", Root::Windows, {"Photo.JPG"}},
        {"\\shows\\pic.gif", Root::Windows, {"shows", "pic.gif"}},
        {"\\\\server\\share\\pic.gif", Root::Windows, {"server", "share", "pic.gif"}},
        {"/home/shows/pic.gif", Root::Slash, {"home", "shows", "pic.gif"}},
        {"images\\\\.\\pic.gif\\", Root::Relative, {"images", "pic.gif"}},
        {"..\\other\\pic.gif", Root::Relative, {"..", "other", "pic.gif"}},
        {"a\\..\\..\\pic.gif", Root::Relative, {"..", "pic.gif"}},
        {"C:\\..\\shows\\..\\pic.gif", Root::Windows, {"pic.gif"}},
        {"1:\\pic.gif", Root::Relative, {"1:", "pic.gif"}}, // not a drive letter
        {"", Root::Relative, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const WindowsPath path = platform::parseWindowsPath(c.stored);
        EXPECT_EQ(path.root, c.root);
        EXPECT_EQ(path.components, c.components);
    }
}

TEST(WindowsPath, NamesCompareAsWindowsComparesThem)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Photo.JPG", "photo.jpg", true},
        {"IMAGES", "images", true},
        {"photo.jpg", "photo.jpeg", false},
        {"\xC4rger.gif", "\xE4rger.gif", true},         // Windows-1252 Ä and ä
        {"\xC4rger.gif", "\xC3\xA4rger.gif", true},     // stored Ä, UTF-8 ä on disk
        {"\xC3\x84rger.gif", "\xC3\xA4RGER.GIF", true}, // both UTF-8
        {"\x8A"
         "a.gif",
         "\xC5\xA1"
         "A.GIF",
         true},                             // Windows-1252 Š, UTF-8 š
        {"\x9F.gif", "\xC3\xBF.gif", true}, // Windows-1252 Ÿ, UTF-8 ÿ
        {"\xD7.gif", "\xF7.gif", false},    // × and ÷ are no letters
        {"\xE4rger.gif", "arger.gif", false},
        {"a.gif", "a.gif ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(platform::sameNameIgnoringCase(c.a, c.b), c.same);
        EXPECT_EQ(platform::sameNameIgnoringCase(c.b, c.a), c.same);
    }
}

TEST(WindowsPath, StoredNamesBecomeUtf8)
{
    EXPECT_EQ(platform::storedNameToUtf8("images/pic.gif"), "images/pic.gif");
    EXPECT_EQ(platform::storedNameToUtf8("Pr\xE4sentation.jpg"), "Pr\xC3\xA4sentation.jpg");
    EXPECT_EQ(platform::storedNameToUtf8("Pr\xC3\xA4sentation.jpg"),
              "Pr\xC3\xA4sentation.jpg");                                      // already UTF-8
    EXPECT_EQ(platform::storedNameToUtf8("\xC0\x80"), "\xC3\x80\xE2\x82\xAC"); // an overlong form is no UTF-8
}

class FindIgnoringCase : public ::testing::Test {
protected:
    void file(const std::string& relative)
    {
        const fs::path path = dir.path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << relative;
    }
    std::optional<std::string> find(const Parts& components) const
    {
        const auto found = platform::findIgnoringCase(dir.path(), components);
        if (!found)
            return std::nullopt;
        return found->lexically_relative(dir.path()).string();
    }
    testsupport::TempDir dir;
};

TEST_F(FindIgnoringCase, EachComponentMatchesExactlyFirstThenIgnoringCase)
{
    file("Images/Photo.jpg");
    file("Images/photo.JPG");
    file("IMAGES/pic.gif");
    file("images/Pic.GIF");
    file("Docs/readme.GIF");
    file("docs.gif/inner.gif");
    file("Pr\xC3\xA4sentation/\xC3\x84rger.gif");
    struct Case {
        Parts stored;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {{"Images", "Photo.jpg"}, "Images/Photo.jpg"},
        {{"Images", "photo.JPG"}, "Images/photo.JPG"},
        {{"Images", "PHOTO.jpg"}, "Images/Photo.jpg"}, // both match: the first in byte order
        {{"images", "pic.gif"}, "images/Pic.GIF"},     // the folder written so, then the name ignoring case
        {{"IMAGES", "pic.GIF"}, "IMAGES/pic.gif"},
        {{"iMaGeS", "pic.gif"}, "IMAGES/pic.gif"}, // three folders match: the first in byte order
        {{"docs", "README.gif"}, "Docs/readme.GIF"},
        {{"DOCS.GIF", "inner.gif"}, "docs.gif/inner.gif"},
        {{"docs", "inner.gif"}, std::nullopt},
        {{"Pr\xE4sentation", "\xE4rger.GIF"}, "Pr\xC3\xA4sentation/\xC3\x84rger.gif"}, // Windows-1252 names
        {{"images", "..", "Docs", "readme.gif"}, "images/../Docs/readme.GIF"},
        {{"missing", "pic.gif"}, std::nullopt},
        {{"images", "missing.gif"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        EXPECT_EQ(find(c.stored), c.found);
    }
}

TEST_F(FindIgnoringCase, OnlyFoldersLeadToTheName)
{
    // "Photo.jpg" is a folder and "photo.jpg" a file: a name in the middle takes the folder, a
    // name at the end takes whichever comes first.
    fs::create_directories(dir.path() / "Photo.jpg");
    file("photo.jpg");
    file("Photo.jpg/inner.gif");
    EXPECT_EQ(find({"PHOTO.JPG", "inner.gif"}), "Photo.jpg/inner.gif");
    EXPECT_EQ(find({"photo.jpg", "inner.gif"}), "Photo.jpg/inner.gif");
    EXPECT_EQ(find({"PHOTO.JPG"}), "Photo.jpg");
    EXPECT_EQ(find({"pic.gif", "x.gif"}), std::nullopt);
}

TEST_F(FindIgnoringCase, TheCurrentDirectoryIsTheEmptyFolder)
{
    file("Sub/Pic.gif");
    testsupport::CurrentDirGuard cwd;
    fs::current_path(dir.path());
    EXPECT_EQ(platform::findIgnoringCase({}, {"sub", "pic.gif"}), fs::path("Sub/Pic.gif"));
    EXPECT_EQ(platform::findIgnoringCase({}, {"sub", "other.gif"}), std::nullopt);
}

} // namespace
