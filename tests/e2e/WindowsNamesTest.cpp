// Designs that come from Windows, exported by the program: a design file named in capitals, picture
// names with backslashes, a drive letter and another case than on disk; and the names of files that
// cannot be exported, printed as the bytes the user typed.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

#include "model/ImageActor.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/Scene.h"
#include "support/GifWriter.h"
#include "support/JpegFiles.h"
#include "support/SwfWalker.h"
#include "ufos/ObjInputStream.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void writeFile(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes gifFile(int width, int height)
{
    testimg::GifPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width * height), 0);
    return testimg::simpleGif(picture, {{200, 30, 30}, {30, 30, 200}});
}

// A design of one scene showing the pictures under the names given, saved as `file`.
void writeDesign(const fs::path& file, const std::vector<std::string>& pictures)
{
    auto production = std::make_unique<model::Production>();
    production->setSize(200, 200);
    production->setImageDirectory("images");
    auto scene = std::make_unique<model::Scene>(production.get());
    scene->setName("Scene 1");
    scene->setDuration(200);
    for (const std::string& name : pictures) {
        auto actor = std::make_unique<model::ImageActor>();
        actor->setFileName(name);
        actor->setSize(50, 50, model::kSetAdd);
        scene->mainLayer()->addActor(std::move(actor));
    }
    production->insertScene(std::move(scene), -1);
    model::ProductionManager manager;
    manager.setProduction(std::move(production));
    ASSERT_TRUE(manager.saveFile(file.string(), ufos::kDesignSignature));
}

TEST(WindowsNames, ADesignFromWindowsExportsWithItsPictures)
{
    const fs::path dir = e2e::scratch("windows-names");
    // On disk the image folder and the pictures are in other cases than the design names them.
    const Bytes photo = testimg::encodeJpeg(testimg::testPattern(16, 16), testimg::JpegCoding::Baseline);
    writeFile(dir / "Images" / "photo.jpg", photo);
    writeFile(dir / "Images" / "Pic.gif", gifFile(24, 12));
    writeDesign(dir / "Show.VMD", {"C:\\Vemo\\Shows\\IMAGES\\Photo.JPG", "images\\pic.gif"});

    const e2e::Run r = e2e::runProgram(VEMO_EXE, {"-e", "Show.VMD", "show.swf"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir / "show.swf"));
    // Nothing but the success line: both pictures were found, without a warning.
    const std::string written = "vemo2swf: wrote '" + (dir / "show.swf").string() +
                                "': " + std::to_string(fs::file_size(dir / "show.swf")) + " bytes, 1 scene, ";
    EXPECT_EQ(r.err.rfind(written, 0), 0u) << r.err;
    EXPECT_TRUE(r.err.ends_with(" frames, 0 warnings\n")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    // Both pictures are in the movie: the JPEG as it is on disk, the GIF as a color-mapped bitmap.
    const swftest::SwfWalker movie = swftest::SwfWalker::fromFile((dir / "show.swf").string());
    std::vector<std::uint16_t> bitmapTags;
    for (const auto& tag : movie.tags()) {
        if (tag.code == 21) {
            const auto body = movie.body(tag);
            EXPECT_EQ(Bytes(body.begin() + 6, body.end() - 2), photo);
        }
        if (tag.code == 20 || tag.code == 21 || tag.code == 36)
            bitmapTags.push_back(tag.code);
    }
    EXPECT_EQ(bitmapTags, (std::vector<std::uint16_t>{21, 20}));
}

TEST(WindowsNames, FilesThatCannotBeExportedAreNamedAsTyped)
{
    const fs::path dir = e2e::scratch("windows-names-failures");
    writeDesign(dir / "q.vmd", {});
    fs::create_directories(dir / "folder.vmd");
    struct Case {
        const char* source;
        const char* reason; // "" when any wording does
    };
    const Case cases[] = {
        {"Pr\xC3\xA4sentation.vmd", "No such file or directory"}, // a UTF-8 name, printed unchanged
        {"folder.vmd", "Is a directory"},
        {"q.png", ""}, // never q.vmd in its place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const e2e::Run r = e2e::runProgram(VEMO_EXE, {"-e", c.source, "out.swf"}, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.source), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("\xC3\x83"), std::string::npos) << r.err; // no UTF-8 read as Windows-1252
        EXPECT_FALSE(fs::exists(dir / "out.swf"));
    }
}

} // namespace
