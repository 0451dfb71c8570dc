// Image cyclers and sound actors in the movie: pictures and sounds the tests write, played by the
// model, and what the movie's tags show and play frame by frame.
#include <gtest/gtest.h>

#include "ExportFixture.h"

#include "model/ColorActor.h"
#include "model/ImageCycler.h"
#include "model/InstantScript.h"
#include "model/RectangleActor.h"
#include "model/TextActor.h"
#include "platform/Diagnostics.h"
#include "support/DesignSamples.h"
#include "support/GifWriter.h"
#include "support/SoundFiles.h"
#include "swf/ImageCyclerSwf.h"
#include "swf/SoundActorSwf.h"

#include <sndfile.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace {

using namespace exporttest;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kFramePeriod = 40; // the fixture's scenes: 25 frames per second

fs::path folder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir =
        fs::path(::testing::TempDir()) / "vemo_media" /
        (std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void writeFile(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A one-color GIF whose width tells which picture it is.
Bytes gifOfWidth(int width)
{
    testimg::GifPicture picture;
    picture.width = width;
    picture.height = 4;
    picture.pixels.assign(static_cast<std::size_t>(width * 4), 0);
    return testimg::simpleGif(picture, {{10, 200, 10}, {0, 0, 0}});
}

model::ImageCycler& addCycler(model::Production& p, const std::string& prefix, const std::string& extension,
                              std::int32_t count, std::int32_t period)
{
    auto cycler = std::make_unique<model::ImageCycler>();
    cycler->setName("Slides");
    cycler->setPrefix(prefix);
    cycler->setExtension(extension);
    cycler->setImageCount(count);
    cycler->setPeriod(period);
    cycler->setPosition(10, 10, model::kSetAdd, false);
    cycler->setSize(40, 30, model::kSetAdd);
    model::ImageCycler& ref = *cycler;
    mainLayer(p).addActor(std::move(cycler));
    return ref;
}

model::ImageCycler& addSound(model::Production& p, const std::string& name, bool looping)
{
    auto sound = std::make_unique<model::ImageCycler>();
    sound->setAudio(true);
    sound->setName("Music");
    sound->setPrefix(name);
    sound->setCycling(looping);
    model::ImageCycler& ref = *sound;
    mainLayer(p).addActor(std::move(sound));
    return ref;
}

// An instant script on the scene's start: operation, flag and text, at time `at`.
void instant(model::Actor& target, model::Operation operation, std::int32_t at, std::uint8_t flag = 0,
             const std::string& text = "")
{
    auto script = std::make_unique<model::InstantScript>(operation);
    script->setActor(&target);
    script->setStart(at);
    script->setFlag(flag);
    if (!text.empty())
        script->setTextOperand(text);
    target.addScript(model::kEventSceneStart, std::move(script));
}

struct Exported {
    swftest::SwfWalker movie;
    std::vector<std::string> warnings;
};

Exported exportIn(const fs::path& dir, std::unique_ptr<model::Production> p)
{
    swf::SwfProductionManager manager;
    manager.setPath((dir / "show.vmd").string());
    manager.setProduction(std::move(p));
    const fs::path file = dir / "movie.swf";
    platform::CollectedDiagnostics diagnostics;
    manager.exportSwf(file.string());
    return {swftest::SwfWalker::fromFile(file.string()), diagnostics.warnings()};
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}

// The clip of the scene's main layer, where its actors are placed.
std::uint16_t layerClip(const swftest::SwfWalker& w)
{
    return placedClip(w, sceneClip(w), "l0");
}

// The character at `depth` in each frame of a clip's timeline.
std::vector<std::uint16_t> shownAt(const swftest::SwfWalker& w, std::uint16_t clip, std::uint16_t depth)
{
    std::vector<std::uint16_t> frames;
    std::uint16_t current = 0;
    for (const auto& t : timeline(w, clip)) {
        if (t.code == 26) {
            const Placement p = placement(w, t);
            if (p.depth == depth && p.hasCharacter)
                current = p.characterId;
        } else if (t.code == 1) {
            frames.push_back(current);
        }
    }
    return frames;
}

// The width in pixels of the bitmap each shape fills with, by shape id; 0 for a shape without one.
std::map<std::uint16_t, int> bitmapWidths(const swftest::SwfWalker& w)
{
    std::map<std::uint16_t, int> bitmapWidth;
    for (const auto& t : w.tags())
        if (t.code == 20 || t.code == 36) {
            const auto body = w.body(t);
            bitmapWidth[static_cast<std::uint16_t>(body[0] | body[1] << 8)] = body[3] | body[4] << 8;
        }
    std::map<std::uint16_t, int> shapes;
    std::map<std::size_t, std::uint16_t> shapeOfTag;
    for (const auto& use : w.characterUses()) {
        if (use.defines && use.tagCode == 32) {
            shapes[use.id] = 0;
            shapeOfTag[use.tagIndex] = use.id;
        } else if (!use.defines && use.tagCode == 32) {
            shapes[shapeOfTag[use.tagIndex]] = bitmapWidth[use.id];
        }
    }
    return shapes;
}

// The picture shown in each frame at `depth`, as the widths of the GIFs (0: no picture).
std::vector<int> picturesShown(const swftest::SwfWalker& w, std::uint16_t depth)
{
    const std::map<std::uint16_t, int> widths = bitmapWidths(w);
    std::vector<int> out;
    for (const std::uint16_t id : shownAt(w, layerClip(w), depth))
        out.push_back(widths.count(id) ? widths.at(id) : -1);
    return out;
}

// The frames (from 0) in which the picture shown changes, with the picture from then on.
std::vector<std::pair<std::size_t, int>> changes(const std::vector<int>& shown)
{
    std::vector<std::pair<std::size_t, int>> out;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (i == 0 || shown[i] != shown[i - 1])
            out.emplace_back(i, shown[i]);
    return out;
}

using Changes = std::vector<std::pair<std::size_t, int>>;

// Three GIFs numbered from 1: slide1.gif is 10 pixels wide, slide2.gif 20, slide3.gif 30.
void writeSlides(const fs::path& dir, const std::string& prefix = "slide", int from = 1, int digits = 1)
{
    for (int i = 0; i < 3; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", digits, i + from);
        writeFile(dir / "images" / (prefix + number + ".gif"), gifOfWidth(10 * (i + 1)));
    }
}

TEST(CyclerExport, PicturesChangeEveryPeriodAndEachIsDefinedOnce)
{
    const fs::path dir = folder();
    writeSlides(dir);
    auto p = production(1, 3500);
    p->setImageDirectory("images");
    addCycler(*p, "slide", "gif", 3, 1000);
    const Exported e = exportIn(dir, std::move(p));
    EXPECT_EQ(e.warnings, std::vector<std::string>{});
    EXPECT_TRUE(e.movie.undefinedReferences().empty());

    // The model steps to the next picture once a period has passed: at 1000, 2000 and 3000 ms, that
    // is frames 25, 50 and 75, and after the third picture back to the first.
    const std::vector<int> shown = picturesShown(e.movie, 0);
    EXPECT_EQ(changes(shown), (Changes{{0, 10}, {25, 20}, {50, 30}, {75, 10}}));

    // Three bitmaps and three shapes: the first picture's shape comes back, not a new one.
    int bitmaps = 0;
    for (const auto& t : e.movie.tags())
        bitmaps += t.code == 20 || t.code == 36;
    EXPECT_EQ(bitmaps, 3);
    const auto frames = shownAt(e.movie, layerClip(e.movie), 0);
    EXPECT_EQ(frames.front(), frames.back());

    // A change of picture replaces the character at the cycler's depth with the whole transform;
    // frames without a change add nothing for it.
    int replacements = 0;
    for (const auto& t : timeline(e.movie, layerClip(e.movie)))
        if (t.code == 26) {
            const Placement pl = placement(e.movie, t);
            EXPECT_TRUE(pl.hasCharacter);
            if (pl.move) {
                ++replacements;
                EXPECT_TRUE(pl.hasMatrix);
                EXPECT_TRUE(pl.hasColor);
                // The box's centre: (10 + 40 / 2, 10 + 30 / 2) pixels.
                EXPECT_EQ(pl.matrix.translateX, 600);
                EXPECT_EQ(pl.matrix.translateY, 500);
            }
        }
    EXPECT_EQ(replacements, 3);
}

TEST(CyclerExport, TheFirstNumberingThatFindsTheFirstPictureHolds)
{
    struct Case {
        int from, digits;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 1}, {1, 2}, {1, 3}, {1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.digits));
        const fs::path dir = folder();
        writeSlides(dir, "Pic", c.from, c.digits);
        auto p = production(1, 1100);
        p->setImageDirectory("images");
        // Stored in another case and with the extension's dot.
        addCycler(*p, "pic", ".GIF", 3, 500);
        const Exported e = exportIn(dir, std::move(p));
        EXPECT_EQ(e.warnings, std::vector<std::string>{});
        // 500 ms periods from the change at 520 ms (frame 13): the next at 1040 ms (frame 26).
        EXPECT_EQ(changes(picturesShown(e.movie, 0)), (Changes{{0, 10}, {13, 20}, {26, 30}}));
    }
    EXPECT_EQ(swf::ImageCyclerSwf::fileName("a", 7, "png", {1, 3}), "a008.png");
    EXPECT_EQ(swf::ImageCyclerSwf::fileName("a", 12, ".png", {0, 1}), "a12.png");
}

TEST(CyclerExport, OperationsChangeWhatShows)
{
    const fs::path dir = folder();
    writeSlides(dir, "a", 0);
    // Prefix "b": pictures 40, 50 and 60 pixels wide.
    for (int i = 0; i < 3; ++i)
        writeFile(dir / "images" / ("b" + std::to_string(i) + ".gif"), gifOfWidth(40 + 10 * i));

    struct Case {
        const char* what;
        std::function<void(model::ImageCycler&)> script;
        Changes expected;
    };
    const Case cases[] = {
        {"set prefix at 500 ms",
         [](model::ImageCycler& c) { instant(c, model::oSetPrefix, 500, 0, "b"); },
         {{0, 10}, {13, 40}, {25, 50}, {50, 60}}},
        {"go to picture 2 at 200 ms",
         [](model::ImageCycler& c) { instant(c, model::oGotoFrame, 200, 2); },
         {{0, 10}, {5, 30}, {25, 10}, {50, 20}}},
        {"cycling off at 0, on at 1500 ms",
         [](model::ImageCycler& c) {
             instant(c, model::oSetCycling, 0, 0);
             instant(c, model::oSetCycling, 1500, 1);
         },
         // Turned on at frame 38, after the cycler has looked at the time: it steps in the next frame.
         {{0, 10}, {39, 20}}},
        {"offset by 2 at 400 ms",
         [](model::ImageCycler& c) { instant(c, model::oOffsetFrame, 400, 2); },
         {{0, 10}, {10, 30}, {25, 10}, {50, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = production(1, 2100);
        p->setImageDirectory("images");
        c.script(addCycler(*p, "a", "gif", 3, 1000));
        const Exported e = exportIn(dir, std::move(p));
        EXPECT_EQ(e.warnings, std::vector<std::string>{});
        EXPECT_EQ(changes(picturesShown(e.movie, 0)), c.expected);
    }
}

TEST(CyclerExport, MissingPicturesAreRedBoxesWithThePlacesLookedAt)
{
    const fs::path dir = folder();
    writeFile(dir / "images" / "s0.gif", gifOfWidth(10));
    auto p = production(1, 1100);
    p->setImageDirectory("images");
    addCycler(*p, "s", "gif", 3, 500);
    const Exported e = exportIn(dir, std::move(p));
    // Pictures 1 and 2 are missing: one warning each, naming the cycler, its scene and where the
    // file was looked for under the numbering that picture 0 chose.
    ASSERT_EQ(e.warnings.size(), 2u) << joined(e.warnings);
    EXPECT_NE(e.warnings[0].find("picture 1 of image cycler \"Slides\" in scene 1 \"Scene 1\""),
              std::string::npos)
        << e.warnings[0];
    EXPECT_NE(e.warnings[0].find((dir / "images" / "s1.gif").string()), std::string::npos) << e.warnings[0];
    EXPECT_NE(e.warnings[0].find("red box"), std::string::npos);
    EXPECT_NE(e.warnings[1].find("picture 2"), std::string::npos);

    // Both show the same red box.
    const std::map<std::uint16_t, int> widths = bitmapWidths(e.movie);
    const auto frames = shownAt(e.movie, layerClip(e.movie), 0);
    EXPECT_EQ(widths.at(frames[0]), 10);
    EXPECT_EQ(widths.at(frames[13]), 0);
    EXPECT_EQ(frames[13], frames[26]);
    const auto shapes = shapesOf(e.movie);
    const auto red =
        std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.id == frames[13]; });
    ASSERT_NE(red, shapes.end());
    EXPECT_EQ(red->fillTypes, std::vector<std::uint8_t>{0x00});

    // Without any first picture every numbering is looked through.
    auto q = production(1, 100);
    q->setImageDirectory("images");
    addCycler(*q, "none", "gif", 3, 500);
    const Exported none = exportIn(dir, std::move(q));
    ASSERT_EQ(none.warnings.size(), 1u) << joined(none.warnings);
    for (const char* name :
         {"none0.gif", "none00.gif", "none000.gif", "none0000.gif", "none1.gif", "none0001.gif"})
        EXPECT_NE(none.warnings[0].find(name), std::string::npos) << name;
}

TEST(CyclerExport, HugeAndNegativePictureCountsStayBounded)
{
    const fs::path dir = folder();
    writeFile(dir / "images" / "h0.gif", gifOfWidth(10));
    for (const std::int32_t count : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(count);
        // A new picture every frame for 60 seconds, none of them there but the first.
        auto p = production(1, 60000);
        p->setImageDirectory("images");
        addCycler(*p, "h", "gif", count, 1);
        const Exported e = exportIn(dir, std::move(p));
        const std::vector<int> shown = picturesShown(e.movie, 0);
        EXPECT_EQ(shown.front(), 10);
        if (count == INT_MIN) {
            // A count below one keeps the first picture.
            EXPECT_EQ(changes(shown).size(), 1u);
            EXPECT_TRUE(e.warnings.empty()) << joined(e.warnings);
            continue;
        }
        // The missing ones are looked for until a few are missing, then drawn without looking, with
        // one warning saying so; the movie holds one red box for all of them.
        ASSERT_EQ(e.warnings.size(), static_cast<std::size_t>(swf::ImageCyclerSwf::kMostMissing) + 1);
        EXPECT_NE(e.warnings.back().find("without looking for them"), std::string::npos) << e.warnings.back();
        EXPECT_EQ(shapesOf(e.movie).size(), 2u);
    }
}

TEST(CyclerExport, CyclersTakeDepthsAboveTheirClipSoOthersKeepTheirs)
{
    const fs::path dir = folder();
    writeSlides(dir, "a", 0);
    auto make = [&](bool withCyclers) {
        auto p = production(1, 200);
        p->setImageDirectory("images");
        auto rect = std::make_unique<model::RectangleActor>();
        rect->setSize(10, 10, model::kSetAdd);
        mainLayer(*p).addActor(std::move(rect));
        if (withCyclers) {
            addCycler(*p, "a", "gif", 3, 1000);
            addSound(*p, "nothing", false);
        }
        auto group = std::make_unique<model::ActorGroup>();
        auto inner = std::make_unique<model::RectangleActor>();
        inner->setSize(5, 5, model::kSetAdd);
        group->addActor(std::move(inner));
        mainLayer(*p).addActor(std::move(group));
        return exportIn(dir, std::move(p));
    };
    const Exported before = make(false);
    const Exported after = make(true);
    auto placements = [](const swftest::SwfWalker& w) {
        std::vector<std::tuple<std::uint16_t, std::string, bool>> out;
        for (const auto& t : timeline(w, layerClip(w)))
            if (t.code == 26) {
                const Placement p = placement(w, t);
                out.emplace_back(p.depth, p.name, p.hasCharacter);
            }
        return out;
    };
    using P = std::tuple<std::uint16_t, std::string, bool>;
    EXPECT_EQ(placements(before.movie), (std::vector<P>{{0, "", true}, {1, "l1", true}}));
    // The rectangle and the group keep depths 0 and 1 and the name "l1"; the cycler comes after them.
    EXPECT_EQ(placements(after.movie), (std::vector<P>{{0, "", true}, {2, "", true}, {1, "l1", true}}));
}

// ---- sounds -------------------------------------------------------------------------------------

struct SoundTag {
    std::uint16_t code = 0, id = 0;
    std::size_t frame = 0; // of the clip
    bool stop = false;
    std::optional<std::uint16_t> loops;
};

// The StartSound tags of a clip, with the frame each is in.
std::vector<SoundTag> soundTags(const swftest::SwfWalker& w, std::uint16_t clip)
{
    std::vector<SoundTag> out;
    std::size_t frame = 0;
    for (const auto& t : timeline(w, clip)) {
        if (t.code == 1)
            ++frame;
        if (t.code != 15)
            continue;
        const auto body = w.body(t);
        SoundTag s{
            t.code, static_cast<std::uint16_t>(body[0] | body[1] << 8), frame, (body[2] & 0x20) != 0, {}};
        if (body[2] & 0x04)
            s.loops = static_cast<std::uint16_t>(body[3] | body[4] << 8);
        out.push_back(s);
    }
    return out;
}

struct DefinedSound {
    std::uint16_t id = 0;
    int format = 0, rate = 0, bits16 = 0, stereo = 0;
    std::uint32_t samples = 0;
    std::int16_t seek = 0;
    Bytes mp3;
};

std::vector<DefinedSound> definedSounds(const swftest::SwfWalker& w)
{
    std::vector<DefinedSound> out;
    for (const auto& t : w.tags())
        if (t.code == 14) {
            const auto b = w.body(t);
            DefinedSound s;
            s.id = static_cast<std::uint16_t>(b[0] | b[1] << 8);
            s.format = b[2] >> 4;
            s.rate = (b[2] >> 2) & 3;
            s.bits16 = (b[2] >> 1) & 1;
            s.stereo = b[2] & 1;
            s.samples = static_cast<std::uint32_t>(b[3] | b[4] << 8 | b[5] << 16 | b[6] << 24);
            s.seek = static_cast<std::int16_t>(b[7] | b[8] << 8);
            s.mp3.assign(b.begin() + 9, b.end());
            out.push_back(std::move(s));
        }
    return out;
}

bool dispatcherStopsSounds(const swftest::SwfWalker& w)
{
    for (const auto& t : timeline(w, 0))
        if (t.code == 12) {
            const auto actions = actionsOf(w, t);
            if (!actions.empty() && actions.front().code == 0x09)
                return true;
        }
    return false;
}

TEST(SoundExport, WavStartsWhenPlayedAndStopsAtTheSceneEnd)
{
    const fs::path dir = folder();
    writeFile(dir / "audio" / "Beep.WAV",
              testsound::soundFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 11025));
    auto p = production(1, 2000);
    p->setAudioDirectory("audio");
    model::ImageCycler& sound = addSound(*p, "beep", false);
    instant(sound, model::oPlayAudio, 200, 1);
    instant(sound, model::oPlayAudio, 1000, 1);
    const Exported e = exportIn(dir, std::move(p));
    EXPECT_EQ(e.warnings, std::vector<std::string>{});
    EXPECT_TRUE(e.movie.undefinedReferences().empty());

    const std::vector<DefinedSound> defined = definedSounds(e.movie);
    ASSERT_EQ(defined.size(), 1u);
    EXPECT_EQ(defined[0].format, 2); // MP3
    EXPECT_EQ(defined[0].rate, 2);   // 22 kHz
    EXPECT_EQ(defined[0].bits16, 1);
    EXPECT_EQ(defined[0].stereo, 0);
    EXPECT_EQ(defined[0].samples, 11025u);
    EXPECT_GT(defined[0].seek, 0);

    // Started in frames 5 and 25 (200 and 1000 ms); the second start first stops the first; the
    // scene's last frame stops it in the scene's clip.
    const auto tags = soundTags(e.movie, layerClip(e.movie));
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].frame, 5u);
    EXPECT_FALSE(tags[0].stop);
    EXPECT_FALSE(tags[0].loops);
    EXPECT_EQ(tags[1].frame, 25u);
    EXPECT_TRUE(tags[1].stop);
    EXPECT_EQ(tags[2].frame, 25u);
    EXPECT_FALSE(tags[2].stop);
    const auto ends = soundTags(e.movie, sceneClip(e.movie));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].stop);
    EXPECT_EQ(ends[0].id, defined[0].id);
    EXPECT_TRUE(dispatcherStopsSounds(e.movie));
}

TEST(SoundExport, Mp3GoesInAsItIsAndLoopsUntilLoopingIsTurnedOff)
{
    const fs::path dir = folder();
    constexpr std::size_t kSamples = 30000;
    const Bytes mp3 = testsound::mp3File(44100, 2, kSamples, true);
    writeFile(dir / "audio" / "song.mp3", mp3);
    auto p = production(1, 3000);
    p->setAudioDirectory("audio");
    model::ImageCycler& sound = addSound(*p, "song", true);
    instant(sound, model::oPlayAudio, 0, 1);
    instant(sound, model::oLoopAudio, 1500, 0);
    const Exported e = exportIn(dir, std::move(p));
    EXPECT_EQ(e.warnings, std::vector<std::string>{});

    const std::vector<DefinedSound> defined = definedSounds(e.movie);
    ASSERT_EQ(defined.size(), 1u);
    EXPECT_EQ(defined[0].format, 2);
    EXPECT_EQ(defined[0].rate, 3); // 44 kHz
    EXPECT_EQ(defined[0].stereo, 1);
    EXPECT_EQ(defined[0].samples, kSamples);
    // The file's frames after its Info frame.
    ASSERT_LT(defined[0].mp3.size(), mp3.size());
    EXPECT_TRUE(std::equal(defined[0].mp3.begin(), defined[0].mp3.end(),
                           mp3.end() - static_cast<long>(defined[0].mp3.size())));

    // Looping from frame 0; stopped when looping is turned off at 1500 ms (frame 38); nothing left
    // to stop at the end.
    const auto tags = soundTags(e.movie, layerClip(e.movie));
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].frame, 0u);
    EXPECT_EQ(tags[0].loops, std::optional<std::uint16_t>(65535));
    EXPECT_EQ(tags[1].frame, 38u);
    EXPECT_TRUE(tags[1].stop);
    EXPECT_TRUE(soundTags(e.movie, sceneClip(e.movie)).empty());
}

TEST(SoundExport, SetAudioChangesTheFileTheNextStartPlays)
{
    const fs::path dir = folder();
    writeFile(dir / "one.aiff", testsound::soundFile(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 11025, 1, 2000));
    writeFile(dir / "two.au", testsound::soundFile(SF_FORMAT_AU | SF_FORMAT_PCM_16, 44100, 1, 2000));
    auto p = production(1, 1000);
    model::ImageCycler& sound = addSound(*p, "one", false);
    instant(sound, model::oPlayAudio, 0, 1);
    instant(sound, model::oSetAudio, 100, 0, "two");
    instant(sound, model::oPlayAudio, 400, 1);
    instant(sound, model::oPlayAudio, 600, 1);
    const Exported e = exportIn(dir, std::move(p));
    EXPECT_EQ(e.warnings, std::vector<std::string>{});
    const std::vector<DefinedSound> defined = definedSounds(e.movie);
    ASSERT_EQ(defined.size(), 2u);
    EXPECT_EQ(defined[0].rate, 1);
    EXPECT_EQ(defined[1].rate, 3);

    std::vector<std::pair<std::size_t, std::uint16_t>> starts;
    for (const SoundTag& t : soundTags(e.movie, layerClip(e.movie)))
        if (!t.stop)
            starts.emplace_back(t.frame, t.id);
    using S = std::vector<std::pair<std::size_t, std::uint16_t>>;
    EXPECT_EQ(starts, (S{{0, defined[0].id}, {10, defined[1].id}, {15, defined[1].id}}));
}

TEST(SoundExport, MissingAndDamagedFilesWarnAndTheExportGoesOn)
{
    const fs::path dir = folder();
    writeFile(dir / "audio" / "broken.wav", Bytes(5000, 0x42));
    auto p = production(1, 500);
    p->setAudioDirectory("audio");
    instant(addSound(*p, "gone", false), model::oPlayAudio, 0, 1);
    model::ImageCycler& broken = addSound(*p, "broken", false);
    instant(broken, model::oPlayAudio, 0, 1);
    instant(broken, model::oPlayAudio, 200, 1); // said once
    const Exported e = exportIn(dir, std::move(p));
    ASSERT_EQ(e.warnings.size(), 2u) << joined(e.warnings);
    EXPECT_NE(e.warnings[0].find("sound \"Music\" in scene 1 \"Scene 1\": sound file \"gone\" not found"),
              std::string::npos)
        << e.warnings[0];
    for (const char* name : {"gone.wav", "gone.au", "gone.aif", "gone.aiff", "gone.mp3"})
        EXPECT_NE(e.warnings[0].find((dir / "audio" / name).string()), std::string::npos) << name;
    EXPECT_NE(e.warnings[1].find("broken.wav cannot be played"), std::string::npos) << e.warnings[1];
    EXPECT_TRUE(definedSounds(e.movie).empty());
    EXPECT_TRUE(soundTags(e.movie, layerClip(e.movie)).empty());
    EXPECT_GT(e.movie.showFrames(sceneClip(e.movie)), 0u);
}

TEST(SoundExport, NamesWithAnExtensionAreTakenAsTheyAre)
{
    using swf::SoundActorSwf;
    EXPECT_EQ(SoundActorSwf::candidateNames("music.mp3"), std::vector<std::string>{"music.mp3"});
    EXPECT_EQ(SoundActorSwf::candidateNames("sounds\\Music.Wav"),
              std::vector<std::string>{"sounds\\Music.Wav"});
    EXPECT_EQ(SoundActorSwf::candidateNames("music"),
              (std::vector<std::string>{"music.wav", "music.au", "music.aif", "music.aiff", "music.mp3"}));
    EXPECT_EQ(SoundActorSwf::candidateNames("v1.0\\music").size(), 5u);
}

// ---- what the movie leaves out ------------------------------------------------------------------

TEST(LeftOutExport, EveryActorEventAndScriptTheMovieDropsIsNamedOnce)
{
    const fs::path dir = folder();
    auto p = production(2, 500);
    // An actor of a kind with nothing to draw.
    auto plain = std::make_unique<model::ColorActor>();
    plain->setName("Plain");
    mainLayer(*p).addActor(std::move(plain));
    auto box = std::make_unique<model::RectangleActor>();
    box->setName("Box");
    box->setSize(10, 10, model::kSetAdd);
    model::RectangleActor& boxRef = *box;
    mainLayer(*p).addActor(std::move(box));
    auto text = std::make_unique<model::TextActor>();
    text->setName("Title");
    text->setSize(50, 10, model::kSetAdd);
    model::TextActor& textRef = *text;
    mainLayer(*p).addActor(std::move(text));

    // A press event on the box: the movie does not react to it.
    auto press = std::make_unique<model::InstantScript>(model::oGotoNext);
    press->setActor(&boxRef);
    boxRef.addScript(model::kEventPress, std::move(press));
    // Two scene-start text changes and a scene link at a time.
    for (int at : {100, 300}) {
        auto set = std::make_unique<model::InstantScript>(model::oSetTextSingle);
        set->setActor(&textRef);
        set->setStart(at);
        set->setText("new");
        textRef.addScript(model::kEventSceneStart, std::move(set));
    }
    instant(*p->sceneAt(0), model::oGotoNext, 200);
    const Exported e = exportIn(dir, std::move(p));
    const std::string all = joined(e.warnings);
    ASSERT_EQ(e.warnings.size(), 4u) << all;
    EXPECT_NE(all.find("coloured actor \"Plain\" in scene 1 \"Scene 1\" is not exported"), std::string::npos)
        << all;
    EXPECT_NE(
        all.find("the press event of rectangle \"Box\" in scene 1 \"Scene 1\" is not exported (1 script)"),
        std::string::npos)
        << all;
    EXPECT_NE(all.find("text \"Title\" in scene 1 \"Scene 1\": 2 scripts \"Set text\" not exported"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("scene \"Scene 1\": 1 script \"Scene Link\" not exported"), std::string::npos) << all;

    // A menu item's press, highlight and restore events are its button's: no warning names them.
    const Exported menu = exportIn(dir, testsupport::productionWithMenu());
    for (const std::string& w : menu.warnings)
        EXPECT_EQ(w.find("design group"), std::string::npos) << w;
}

} // namespace
