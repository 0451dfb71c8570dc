// An image cycler and a sound in the real player: a design the test makes (three GIFs numbered from
// 1, a WAV), exported by the program and played in Ruffle: the cycler shows each picture in its
// frames, and the movie with its sound plays without a player error.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/Production.h"
#include "model/ProductionManager.h"
#include "model/Scene.h"
#include "support/GifWriter.h"
#include "support/SoundFiles.h"
#include "ufos/Pobject.h"

#include <sndfile.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> flatGif(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    testimg::GifPicture picture;
    picture.width = 8;
    picture.height = 6;
    picture.pixels.assign(48, 0);
    return testimg::simpleGif(picture, {{r, g, b}, {0, 0, 0}});
}

// One scene of 2 s at 25 frames per second on a 200 × 150 stage: a cycler of pic1.gif (red),
// pic2.gif (green) and pic3.gif (blue), 500 ms each, in an 80 × 60 box at (20, 20); a sound that
// plays tone.wav from the start and one that plays song.mp3 from 1 s.
void writeDesign(const fs::path& dir)
{
    writeFile(dir / "images" / "pic1.gif", flatGif(220, 20, 20));
    writeFile(dir / "images" / "pic2.gif", flatGif(20, 200, 20));
    writeFile(dir / "images" / "pic3.gif", flatGif(20, 20, 220));
    writeFile(dir / "audio" / "tone.wav",
              testsound::soundFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 22050));
    writeFile(dir / "audio" / "song.mp3", testsound::mp3File(44100, 2, 44100, true));

    auto p = std::make_unique<model::Production>();
    p->setSize(200, 150);
    p->setImageDirectory("images");
    p->setAudioDirectory("audio");
    auto scene = std::make_unique<model::Scene>(p.get());
    scene->setName("Slides");
    scene->setDuration(2000);
    model::Scene& s = *scene;
    p->insertScene(std::move(scene), -1);

    auto cycler = std::make_unique<model::ImageCycler>();
    cycler->setPrefix("pic");
    cycler->setExtension("gif");
    cycler->setImageCount(3);
    cycler->setPeriod(500);
    cycler->setPosition(20, 20, model::kSetAdd, false);
    cycler->setSize(80, 60, model::kSetAdd);
    s.mainLayer()->addActor(std::move(cycler));

    auto sound = std::make_unique<model::ImageCycler>();
    sound->setAudio(true);
    sound->setPrefix("tone");
    sound->setCycling(false);
    auto play = std::make_unique<model::InstantScript>(model::oPlayAudio);
    play->setActor(sound.get());
    play->setFlag(1);
    sound->addScript(model::kEventSceneStart, std::move(play));
    s.mainLayer()->addActor(std::move(sound));

    // An MP3 that goes in as it is, looping from 1 s until the scene ends.
    auto song = std::make_unique<model::ImageCycler>();
    song->setAudio(true);
    song->setPrefix("song.mp3");
    auto later = std::make_unique<model::InstantScript>(model::oPlayAudio);
    later->setActor(song.get());
    later->setFlag(1);
    later->setStart(1000);
    song->addScript(model::kEventSceneStart, std::move(later));
    s.mainLayer()->addActor(std::move(song));

    model::ProductionManager manager;
    manager.setProduction(std::move(p));
    ASSERT_TRUE(manager.save((dir / "show").string(), ufos::kDesignSignature));
}

TEST(MediaPlayer, CyclerPicturesShowInTheirFramesAndTheSoundPlaysWithoutErrors)
{
    const fs::path harness = fs::path(VEMO_SOURCE_DIR) / "tests" / "e2e" / "player";
    ASSERT_TRUE(fs::exists(harness / "node_modules" / "playwright-core" / "package.json"))
        << "the player harness packages are missing: run npm ci in tests/e2e/player";
    const fs::path dir = e2e::scratch("media-player");
    writeDesign(dir);
    const e2e::Run exported = e2e::runProgram(VEMO_EXE, {"-e", "show.vmd", "show.swf"}, dir);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.err.find("0 warnings"), std::string::npos) << exported.err;

    // The dispatcher (the movie's third frame) goes to the scene at once, so the scene's frame k
    // (from 0) is on screen as the movie's frame 3 + k. The cycler steps at 520, 1040 and 1560 ms:
    // scene frames 13, 26 and 39, the movie's 16, 29 and 42.
    const std::string at = R"({"x": 60, "y": 50, "tolerance": 8, )";
    std::ofstream(dir / "checks.json")
        << R"({"movies": [{"swf": "show.swf", "width": 200, "height": 150, "steps": [
  {"frame": 4}, {"expect": [)"
        << at << R"("rgb": [220, 20, 20], "what": "picture 1"}]},
  {"frame": 15}, {"expect": [)"
        << at << R"("rgb": [220, 20, 20], "what": "picture 1 still"}]},
  {"frame": 16}, {"expect": [)"
        << at << R"("rgb": [20, 200, 20], "what": "picture 2"}]},
  {"frame": 28}, {"expect": [)"
        << at << R"("rgb": [20, 200, 20], "what": "picture 2 still"}]},
  {"frame": 29}, {"expect": [)"
        << at << R"("rgb": [20, 20, 220], "what": "picture 3"}]},
  {"frame": 41}, {"expect": [)"
        << at << R"("rgb": [20, 20, 220], "what": "picture 3 still"}]},
  {"frame": 42}, {"expect": [)"
        << at << R"("rgb": [220, 20, 20], "what": "picture 1 again"}]},
  {"expect": [{"x": 150, "y": 120, "rgb": [255, 255, 255], "what": "the stage around the box"}]}
]}]})";
    const std::string command = "node " + e2e::quoted((harness / "run-checks.mjs").string()) + " " +
                                e2e::quoted((dir / "checks.json").string()) + " > " +
                                e2e::quoted((dir / "checks.log").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << e2e::slurp(dir / "checks.log");
}

} // namespace
