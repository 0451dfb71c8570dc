// Loading and saving whole files through the production manager: the layouts of every format
// version, the player-file rules of open, the failures answered as values, the modified flag, round
// trips and the faults of reading and writing. Loading and saving show no message box: what they
// have to say is in their result, or told to the manager's handlers.
#include <gtest/gtest.h>

#include "helpers/OldLayout.h"
#include "model/InstantScript.h"
#include "model/JsonDump.h"
#include "model/MultiLineTextActor.h"
#include "model/ProductionManager.h"
#include "model/RectangleActor.h"
#include "model/Scene.h"
#include "model/design/Menu.h"
#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "support/DesignSamples.h"
#include "undo/Modified.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace model;
using modeltest::Bytes;
using modeltest::OldLayout;
using platform::MbIcon;
using platform::MbResult;
using testsupport::TempDir;

// Opening the stream truncates any existing file, so each call replaces the whole content with the
// given bytes.
void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the file to its end in binary mode. A file that cannot be opened gives an empty vector,
// because the first iterator already equals the end one.
Bytes readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An old production file written by hand: one scene named "Opening" holding a rectangle, common
// layers "BG" and "FG" where the version stores them, and before version 50 the second scene list
// that loading drops.
struct OldFileOptions {
    // Version 81 is the newest layout these tests know: any lower version makes a load ask the
    // older-format question.
    std::uint16_t version = 81;
    // A player file is written with the player signature and without the production's studio
    // fields or the layers inside scenes.
    bool player = false;
    bool endlessSceneScript = false; // a scene script of kind 6
};

// Writes the fields in the order the reader expects for o.version, branching where a version added
// or moved a field. `next` counts the objects in the order they are written, so that ref() can
// name an earlier one by index. The production is index 0.
Bytes oldProductionFile(const OldFileOptions& o)
{
    const int v = o.version;
    OldLayout f(o.version, o.player ? ufos::kPlayerSignature : ufos::kDesignSignature);
    // The length word stays 0 here and every load below still succeeds. The stamp is what the
    // tests later read back through ProductionManager::stamp().
    f.i32(0x01020304).i32(0).i16(7); // stamp, length, constant
    int next = 0;
    // Positions (1, 2), size 30 by 40 and colour 0x0000FF are checked after loading. Version 35
    // adds two bytes after the colour, and version 51 one more.
    auto rectangle = [&] {
        f.object(1115);
        ++next;
        f.handler("box");
        f.actorFields(10000, 1, 2, 30, 40);
        f.i32(0x0000FF);
        if (v >= 35)
            f.u8(0).u8(0);
        if (v >= 51)
            f.u8(0);
    };
    // An empty layer under the given name; the tests read these names back as the production's
    // common layers.
    auto commonLayer = [&](const char* name) {
        f.object(7116);
        ++next;
        f.handler(name);
        f.actorFields(10000, 0, 0, 32000, 32000);
        f.i16(0);
    };
    // Only design files from version 66 keep a layer inside each scene. For other files the reader
    // has to make the main layer itself, and the tests expect it to be named "Main layer" in every
    // case.
    const bool storesLayers = v >= 66 && !o.player;
    f.object(1120);
    const int production = next++;
    f.handler("Show");
    // Before version 50 the width and height are 32-bit words; from 50 they are 16-bit. Both load
    // as 640 by 480.
    if (v < 50)
        f.i32(640).i32(480);
    else
        f.i16(640).i16(480);
    // Read back as a play count of 2, or of 3 for files below version 33.
    f.u8(2);
    // The studio option exists from version 68; older files load with 0.
    if (v >= 68)
        f.u8(9);
    // Design files from version 56 carry their own image and audio folders and three colours, the
    // second of which becomes the text colour. Other files load with "images", "audio" and
    // 0xFF0000.
    if (!o.player && v >= 56) {
        f.u8(1).str("img").str("snd").u8(0).i32(0x111111).i32(0x222222).i32(0x333333);
        if (v >= 80)
            f.u8(4).str("note");
    }
    f.i16(1);
    f.object(1121);
    ++next;
    f.handler("scene");
    int mainLayer = -1;
    // From version 34 the scene's actor fields and its one child come first. Before 34 the
    // rectangle follows the scene's own fields further down.
    if (v >= 34) {
        f.actorFields(10000, 0, 0, 100, 100);
        f.i16(1);
        if (storesLayers) {
            f.object(7116);
            mainLayer = next++;
            f.handler("Main layer");
            f.actorFields(10000, 0, 0, 32000, 32000);
            f.i16(1);
        }
        rectangle();
    }
    // The duration moves from after the name to before it at version 38; in both places it loads
    // as 7000.
    if (v >= 38)
        f.i32(7000);
    f.i16(50).str("Opening");
    if (v < 38)
        f.i32(7000);
    // The background colour is followed by a play count of 3, which loads as 4 below version 33.
    f.i32(0x123456).u8(3);
    // Both options exist from version 40; older files load with 5 and 6 replaced by 0 and 1.
    if (v >= 40)
        f.u8(5).u8(6);
    // From version 49 the scene has a second colour. Before that, loading copies the background
    // colour into it.
    if (v >= 49)
        f.i32(0x654321);
    // The scene points back to the production by its object index.
    f.ref(production);
    if (v >= 40) {
        // From version 50 the endless script is written with a start of 0 and a null target before
        // its kind 6; before 50 only the kind 5 is written. Both must load as a scene lasting
        // kForever with no scene script kept.
        if (o.endlessSceneScript) {
            f.object(1132);
            ++next;
            if (v >= 50)
                f.i32(0).null();
            f.u8(v >= 50 ? 6 : 5);
        } else {
            f.null();
        }
    }
    if (v < 34) {
        f.i16(1);
        rectangle();
    }
    // The main layer is referenced here, followed by null foreground and background layers.
    if (storesLayers)
        f.ref(mainLayer).null().null();
    // The list of old files that follows the scenes, holding one plain actor.
    if (v < 50) {
        f.i16(1);
        f.object(1100);
        ++next;
        f.handler("dropped");
        f.actorFields(10000, 0, 0, 1, 1);
    }
    // Design files name their common layers "BG" and "FG", but files below version 64 load them as
    // "untitled". Player files store nulls and get the reader's default names.
    if (v >= 38) {
        if (o.player) {
            f.null().null();
        } else {
            commonLayer("BG");
            commonLayer("FG");
        }
    }
    // The four-byte trailer that closes every file.
    f.i32(0);
    return f.bytes();
}

// SetUp clears the modified flag and sends the manager's notices into `told`. It also answers the
// older-format question with `openOlder` and records each version asked about. TearDown fails any
// test in which a message box was shown.
class Loading : public ::testing::Test {
protected:
    void SetUp() override
    {
        undo::setModified(false);
        manager.setNoticeHandler([this](const platform::Notice& notice) { told.push_back(notice); });
        manager.setOlderFormatQuestion([this](std::uint16_t version) {
            asked.push_back(version);
            return openOlder;
        });
    }
    void TearDown() override { EXPECT_TRUE(boxes.shown.empty()) << "the model showed a box"; }

    // A successful result also maps to Kind::Empty. A check for Empty therefore passes both when
    // the load succeeds and when it fails with that kind.
    static LoadFailure::Kind kindOf(const LoadResult& result)
    {
        return result ? LoadFailure::Kind::Empty : result.error().kind;
    }

    // Writes the bytes as base + extension in the temporary folder; answers the base.
    std::string put(const Bytes& bytes, const std::string& name = "show", const char* extension = ".vmd")
    {
        const std::string base = dir.file(name);
        writeFile(base + extension, bytes);
        return base;
    }

    TempDir dir;
    platform::RecordingMessageBoxes boxes;
    // Declared after `boxes`, so the backend is removed before the recorder it points to is
    // destroyed.
    platform::ScopedMessageBoxBackend scope{boxes};
    ProductionManager manager;
    std::vector<platform::Notice> told; // outside a load
    std::vector<std::uint16_t> asked;   // the versions the older-format question was put for
    bool openOlder = true;              // its answer
};

TEST_F(Loading, EveryFormatVersionLoadsItsLayout)
{
    struct Case {
        OldFileOptions file;
    };
    const Case cases[] = {
        {{32}},
        {{33}},
        {{37}},
        {{39}},
        {{45, false, true}},
        {{48}},
        {{49}},
        {{55}},
        {{56, false, true}},
        {{63}},
        {{65}},
        {{67}},
        {{80}},
        {{81}},
        {{40, true}},
        {{54, true}},
    };
    for (const Case& c : cases) {
        const OldFileOptions& o = c.file;
        const int v = o.version;
        SCOPED_TRACE("version " + std::to_string(v) + (o.player ? " player" : ""));
        asked.clear();
        // The flag starts true only for version 81, so a current-format load must clear it while
        // older loads must set it.
        undo::setModified(v == 81);
        const std::string base =
            put(oldProductionFile(o), "v" + std::to_string(v), o.player ? ".vmx" : ".vmd");
        // The third argument is true, so the older-format question may be asked.
        const LoadResult loaded =
            manager.load(base, o.player ? ufos::kPlayerSignature : ufos::kDesignSignature, true);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->version, v);
        EXPECT_EQ(loaded->player, o.player);
        EXPECT_EQ(loaded->production, manager.production());
        EXPECT_TRUE(loaded->notices.empty());
        // Only the question about an older format, and only for older files.
        EXPECT_EQ(asked, v < 81 ? std::vector<std::uint16_t>{static_cast<std::uint16_t>(v)}
                                : std::vector<std::uint16_t>{});
        EXPECT_EQ(undo::isModified(), v < 81);
        EXPECT_EQ(ProductionManager::stamp(), 0x01020304);

        // Every expectation below mirrors a version branch of oldProductionFile.
        const Production& p = *manager.production();
        EXPECT_EQ(p.width(), 640);
        EXPECT_EQ(p.height(), 480);
        EXPECT_EQ(p.playCount(), v < 33 ? 3 : 2);
        EXPECT_EQ(p.studioOption(), v >= 68 ? 9 : 0);
        const bool studio = !o.player && v >= 56;
        EXPECT_EQ(p.imageDirectory(), studio ? "img" : "images");
        EXPECT_EQ(p.audioDirectory(), studio ? "snd" : "audio");
        EXPECT_EQ(p.textColor(), studio ? 0x222222u : 0xFF0000u);
        EXPECT_EQ(p.studioText(), !o.player && v >= 80 ? "note" : "");
        const bool layersStored = v >= 38 && !o.player;
        EXPECT_EQ(p.backgroundLayer()->name(), !layersStored ? "Common background layer"
                                               : v >= 64     ? "BG"
                                                             : "untitled");
        EXPECT_EQ(p.foregroundLayer()->name(), !layersStored ? "Common forground layer"
                                               : v >= 64     ? "FG"
                                                             : "untitled");

        ASSERT_EQ(p.sceneCount(), 1u);
        const Scene& s = *p.sceneAt(0);
        EXPECT_EQ(s.name(), "Opening");
        EXPECT_EQ(s.framePeriod(), 50);
        // An endless scene script makes the scene last forever. In either case the scene script
        // itself is not kept.
        EXPECT_EQ(s.duration(false), o.endlessSceneScript ? kForever : 7000);
        EXPECT_EQ(s.sceneScript(), nullptr);
        EXPECT_EQ(s.backgroundColor(), 0x123456u);
        EXPECT_EQ(s.playCount(), v < 33 ? 4 : 3);
        EXPECT_EQ(s.sceneOption1(), v >= 40 ? 5 : 0);
        EXPECT_EQ(s.sceneOption2(), v >= 40 ? 6 : 1);
        EXPECT_EQ(s.secondColor(), v >= 49 ? 0x654321u : 0x123456u);
        EXPECT_EQ(s.production(), &p);
        // The scene's size is 32000 by 32000 although files from version 34 store 100 by 100.
        EXPECT_EQ(s.getSize(), (Point{32000, 32000}));
        // Whatever the version, the scene's only child is its main layer, which holds the rectangle.
        ASSERT_EQ(s.childCount(), 1u);
        ASSERT_NE(s.mainLayer(), nullptr);
        EXPECT_EQ(s.childAt(0), s.mainLayer());
        EXPECT_EQ(s.mainLayer()->name(), "Main layer");
        ASSERT_EQ(s.mainLayer()->childCount(), 1u);
        auto* rect = dynamic_cast<RectangleActor*>(s.mainLayer()->childAt(0));
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->getPosition(), (Point{1, 2}));
        EXPECT_EQ(rect->getSize(), (Point{30, 40}));
        EXPECT_EQ(rect->getColor(), 0x0000FFu);
        EXPECT_EQ(rect->getParent(), s.mainLayer());
    }
}

// A non-interactive load of an older file asks nothing but still marks the production modified.
TEST_F(Loading, NonInteractiveLoadsAskNothing)
{
    const std::string base = put(oldProductionFile({80}));
    ASSERT_TRUE(manager.load(base, ufos::kDesignSignature, false));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(undo::isModified());
}

// A missing file fails before the wait cursor is set. A good load sets the cursor once and clears
// it once.
TEST_F(Loading, TheWaitCursorShowsWhileTheObjectsAreRead)
{
    struct Cursor : platform::CursorBackend {
        std::vector<bool> calls;
        void setWait(bool wait) override { calls.push_back(wait); }
    } cursor;
    platform::ScopedCursorBackend cursorScope(cursor);
    EXPECT_FALSE(manager.load(dir.file("missing"), ufos::kDesignSignature, false));
    EXPECT_TRUE(cursor.calls.empty());
    ASSERT_TRUE(manager.load(put(oldProductionFile({81})), ufos::kDesignSignature, false));
    EXPECT_EQ(cursor.calls, (std::vector<bool>{true, false}));
    // The loaded production is shown from its first scene, at time 0.
    EXPECT_EQ(manager.currentScene(), manager.production()->sceneAt(0));
    EXPECT_EQ(manager.time(), 0);
}

// The path is given with an upper-case ".VMX"; the lower-case design file beside it is still found
// and chosen.
TEST_F(Loading, OpenPrefersTheDesignFileOfAPlayerFile)
{
    testsupport::CurrentDirGuard cwd;
    // Both files exist: the design file loads without a word and becomes the path.
    put(oldProductionFile({81}), "both", ".vmd");
    put(oldProductionFile({54, true}), "both", ".vmx");
    manager.setPath(dir.file("both.VMX"));
    const LoadResult loaded = manager.open();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(loaded->file, dir.file("both.vmd"));
    EXPECT_FALSE(loaded->player);
    EXPECT_EQ(manager.path(), dir.file("both.vmd"));
    EXPECT_EQ(manager.production()->imageDirectory(), "img"); // the design file's
    // Opening changes the current folder to the loaded file's folder.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path()));
}

// Player files load only up to version 54, after asking the older-format question. A version 55
// file is refused as PlayerFileTooNew and the earlier production stays installed.
TEST_F(Loading, OpenLoadsOldPlayerFilesOnly)
{
    testsupport::CurrentDirGuard cwd;
    put(oldProductionFile({54, true}), "old", ".vmx");
    manager.setPath(dir.file("old.vmx"));
    ASSERT_TRUE(manager.open());
    EXPECT_EQ(asked, std::vector<std::uint16_t>{54});
    EXPECT_EQ(manager.path(), dir.file("old.vmx"));
    EXPECT_EQ(manager.production()->imageDirectory(), "images");

    put(oldProductionFile({55, true}), "new", ".vmx");
    manager.setPath(dir.file("new.vmx"));
    const LoadResult refused = manager.open();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, LoadFailure::Kind::PlayerFileTooNew);
    EXPECT_EQ(refused.error().version, 55);
    EXPECT_TRUE(refused.error().player);
    EXPECT_EQ(refused.error().file, dir.file("new.vmx"));
    EXPECT_NE(manager.production(), nullptr); // the previous production stays
}

TEST_F(Loading, OpenTakesTheFileTheUserNamedInAnyCase)
{
    testsupport::CurrentDirGuard cwd;
    // The design file written by hand names its image folder "img"; the player file keeps "images".
    struct Case {
        const char* given;
        std::vector<std::string> designs, players;
        const char* path; // after opening
        const char* imageDirectory;
    };
    // Each case gives the name handed to open, the design and player files that exist, and the
    // path and image folder expected after opening. A design file with exactly the given name wins
    // over one that differs only in case. A design file is found even when the case of its base
    // name differs.
    const Case cases[] = {
        {"Show.VMD", {"Show.VMD"}, {}, "Show.VMD", "img"},
        {"Show.Vmd", {"Show.Vmd", "show.vmd"}, {}, "Show.Vmd", "img"},
        {"SHOW.VMX", {"SHOW.VMD"}, {"SHOW.VMX"}, "SHOW.VMD", "img"},
        {"Mixed.Vmx", {"mixed.vmd"}, {"Mixed.Vmx"}, "mixed.vmd", "img"},
        {"Alone.VMX", {}, {"Alone.VMX"}, "Alone.VMX", "images"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // A fresh folder for each case, so the files of earlier cases cannot match.
        const TempDir folder;
        for (const std::string& name : c.designs)
            writeFile(folder.file(name), oldProductionFile({81}));
        for (const std::string& name : c.players)
            writeFile(folder.file(name), oldProductionFile({54, true}));
        manager.setPath(folder.file(c.given));
        const LoadResult loaded = manager.open();
        // The message is only built when the assertion fails, so error() is read only on a failed
        // result.
        ASSERT_TRUE(loaded) << static_cast<int>(loaded.error().kind) << " " << loaded.error().reason;
        EXPECT_EQ(manager.path(), folder.file(c.path));
        EXPECT_EQ(manager.production()->imageDirectory(), c.imageDirectory);
    }
}

// Each name has an extension other than ".vmd" or ".vmx", or none. Every one is refused even
// though q.vmd exists, and the current folder is left unchanged.
TEST_F(Loading, OpenRefusesAFileThatIsNeitherADesignNorAPlayerFile)
{
    testsupport::CurrentDirGuard cwd;
    const auto before = std::filesystem::current_path();
    put(oldProductionFile({81}), "q");
    for (const char* name : {"q.png", "q", "q.vmd.bak", "q.vmdx"}) {
        SCOPED_TRACE(name);
        manager.setPath(dir.file(name));
        const LoadResult refused = manager.open();
        ASSERT_FALSE(refused);
        EXPECT_EQ(manager.production(), nullptr); // q.vmd is not loaded in its place
        EXPECT_EQ(refused.error().kind, LoadFailure::Kind::WrongExtension);
        EXPECT_EQ(refused.error().file, dir.file(name));
        EXPECT_EQ(refused.error().reason, "not a design file (.vmd) or a player file (.vmx)");
        EXPECT_EQ(std::filesystem::current_path(), before);
    }
}

TEST_F(Loading, AFileThatCannotBeOpenedSaysWhyAndIsNamedAsGiven)
{
    testsupport::CurrentDirGuard cwd;
    // Relative names are resolved against the temporary folder. The loop sets the folder again
    // before each case in case an open moved it.
    std::filesystem::current_path(dir.path());
    std::filesystem::create_directories(dir.path() / "sub" / "folder.vmd");
    put(oldProductionFile({81}), "locked");
    struct Case {
        const char* given;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"sub/missing.vmd", "No such file or directory"},
        {"sub/folder.vmd", "Is a directory"},
        {"Pr\xC3\xA4sentation.vmd", "No such file or directory"}, // a UTF-8 name stays as it is
        {"sub/missing.vmx", "No such file or directory"},
    };
    if (::geteuid() != 0) { // the superuser reads every file
        std::filesystem::permissions(dir.path() / "locked.vmd", std::filesystem::perms::none);
        cases.push_back({"locked.vmd", "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::filesystem::current_path(dir.path());
        manager.setPath(c.given);
        const LoadResult failed = manager.open();
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().kind, LoadFailure::Kind::CannotOpen);
        // The reasons are the system's error texts for each case.
        EXPECT_EQ(failed.error().reason, c.reason);
        EXPECT_EQ(failed.error().file, c.given); // named as the user gave it
    }
}

// The relative path is resolved before the current folder changes, so open ends up in "sub".
TEST_F(Loading, RelativePathsSurviveTheChangeOfFolder)
{
    testsupport::CurrentDirGuard cwd;
    std::filesystem::create_directories(dir.path() / "sub");
    writeFile(dir.file("sub/rel.vmd"), oldProductionFile({81}));
    std::filesystem::current_path(dir.path());
    manager.setPath("sub/rel.vmd");
    ASSERT_TRUE(manager.open());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path() / "sub"));
}

// A good file is installed first, so each failure can show whether it kept or dropped that
// production.
TEST_F(Loading, EveryFailureIsAnsweredWithItsKindAndLeavesTheProductionAsTheKindSays)
{
    const std::string good = put(oldProductionFile({81}), "good");
    ASSERT_TRUE(manager.load(good, ufos::kDesignSignature, true));
    const Production* installed = manager.production();

    Bytes truncated = oldProductionFile({81});
    truncated.resize(truncated.size() - 30);
    Bytes newer = oldProductionFile({81});
    // Byte 5 holds the version (81 here), so writing 82 makes the file claim a newer format.
    newer[5] = 82;

    struct Case {
        const char* name;
        Bytes bytes; // empty: no file
        bool cancel; // answer no to the question
        LoadFailure::Kind kind;
        std::uint16_t version; // of the header, 0 when none was read
        bool productionKept;
    };
    using K = LoadFailure::Kind;
    // A player file read with the design signature fails before any version is taken from the
    // header. Cancelling still reports version 80, the version the question was asked about. Only
    // Corrupted leaves the manager without a production.
    const Case cases[] = {
        {"missing", {}, false, K::CannotOpen, 0, true},
        {"wrongsig", oldProductionFile({81, true}), false, K::NotDesignFile, 0, true},
        {"cancelled", oldProductionFile({80}), true, K::Cancelled, 80, true},
        {"newer", newer, false, K::NewerFormat, 82, true},
        {"corrupt", truncated, false, K::Corrupted, 81, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOlder = !c.cancel;
        const std::string base = dir.file(c.name);
        // A case with no bytes writes no file, so its load gives CannotOpen.
        if (!c.bytes.empty())
            writeFile(base + ".vmd", c.bytes);
        const LoadResult failed = manager.load(base, ufos::kDesignSignature, true);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().kind, c.kind);
        EXPECT_EQ(failed.error().version, c.version);
        EXPECT_EQ(failed.error().file, base + ".vmd");
        if (c.productionKept)
            EXPECT_EQ(manager.production(), installed);
        else
            EXPECT_EQ(manager.production(), nullptr);
    }
    // The reader's words say what was wrong.
    Bytes cut = oldProductionFile({81});
    // Cut at 40 bytes, the file ends inside a string, and the reader's message says so.
    cut.resize(40);
    const LoadResult corrupted = manager.load(put(cut, "cut"), ufos::kDesignSignature, true);
    ASSERT_FALSE(corrupted);
    EXPECT_EQ(corrupted.error().reason, "Invalid string length in file");
}

// A class the reader does not know is told in the result, not to anyone directly.
TEST_F(Loading, AnUnknownClassIsToldInTheResult)
{
    // A header, a single object of class 4242 and the trailer. The notice about it travels only in
    // the failure, and the notice handler hears nothing.
    OldLayout f(81);
    f.i32(0).i32(0).i16(7);
    f.object(4242);
    f.i32(0);
    const LoadResult unknown = manager.load(put(f.bytes(), "unknown"), ufos::kDesignSignature, false);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().kind, LoadFailure::Kind::Corrupted);
    EXPECT_EQ(unknown.error().reason, "Unknown class type: 4242");
    EXPECT_EQ(unknown.error().notices,
              (std::vector<platform::Notice>{{"Unknown class type: 4242", "UFOS data error", MbIcon::None}}));
    EXPECT_TRUE(told.empty());
}

TEST_F(Loading, SavedFilesLoadBackWithEveryField)
{
    manager.setProduction(testsupport::productionWithMenu());
    undo::setModified(true);
    const std::string base = dir.file("round");
    // Saving a design file clears the modified flag.
    ASSERT_TRUE(manager.save(base, ufos::kDesignSignature));
    EXPECT_FALSE(undo::isModified());
    const Bytes first = readFile(base + ".vmd");
    ASSERT_GT(first.size(), 24u);
    EXPECT_EQ(first[5], 81);
    // The length word holds the offset of the trailer, which is the last 4 bytes.
    const std::uint32_t length = (std::uint32_t{first[14]} << 24) | (std::uint32_t{first[15]} << 16) |
                                 (std::uint32_t{first[16]} << 8) | first[17];
    EXPECT_EQ(length, first.size() - 4);

    // The JSON dump of the production is compared before and after the round trip, so every dumped
    // field must survive it.
    const auto before = productionToJson(*manager.production());
    ProductionManager other;
    const LoadResult loaded = other.load(base, ufos::kDesignSignature, true);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->notices.empty());
    // Loading a current-version file leaves the flag clear.
    EXPECT_FALSE(undo::isModified());
    EXPECT_EQ(productionToJson(*other.production()), before);

    // The menu kept its items, decorations and description text.
    Scene& scene = *other.production()->sceneAt(0);
    Menu* menu = nullptr;
    MultiLineTextActor* description = nullptr;
    for (const auto& child : scene.mainLayer()->children()) {
        if (auto* m = dynamic_cast<Menu*>(child.get()))
            menu = m;
        if (auto* t = dynamic_cast<MultiLineTextActor*>(child.get()))
            description = t;
    }
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->itemCount(), 2u);
    EXPECT_EQ(menu->descriptionActor(), description);
    EXPECT_EQ(menu->itemAt(0)->menu(), menu);
    EXPECT_EQ(menu->itemAt(1)->lines(), (std::vector<std::string>{"Help line 1", "line 2"}));
    ASSERT_NE(menu->itemAt(0)->action(), nullptr);
    EXPECT_EQ(menu->itemAt(0)->action()->scene(), other.production()->sceneAt(1));
    // The menu's second child group maps back to its second item.
    EXPECT_EQ(menu->itemForGroup(menu->childAt(1)), menu->itemAt(1));
    ASSERT_EQ(menu->decorations().size(), 4u);
    EXPECT_EQ(menu->decorations()[0], menu->fill());
    EXPECT_EQ(menu->borderWidth(), 2);

    // Written again, the file is the same.
    ASSERT_TRUE(other.save(dir.file("again"), ufos::kDesignSignature));
    EXPECT_EQ(readFile(dir.file("again.vmd")), first);
}

// Saving a player file leaves the modified flag set. The file starts with the six bytes shown, and
// byte 5 holds version 80.
TEST_F(Loading, PlayerFilesAreWrittenAsPlayerFiles)
{
    manager.setProduction(testsupport::productionWithMenu());
    undo::setModified(true);
    ASSERT_TRUE(manager.save(dir.file("p"), ufos::kPlayerSignature));
    EXPECT_TRUE(undo::isModified()); // only a design file counts as saving the design
    const Bytes player = readFile(dir.file("p.vmx"));
    ASSERT_GT(player.size(), 10u);
    EXPECT_EQ((Bytes{player.begin(), player.begin() + 6}), (Bytes{0xCA, 0xFE, 0xBE, 0xEF, 0, 80}));
    // With the cabinet flag on, the same save also writes a ".cab" file next to the player file.
    manager.production()->setCabinet(true);
    ASSERT_TRUE(manager.save(dir.file("p"), ufos::kPlayerSignature));
    EXPECT_TRUE(std::filesystem::exists(dir.file("p.cab")));
}

// saveAll keeps the upper-case ".VMD" path and writes the player file with a matching upper-case
// extension. Only these two files appear in the folder.
TEST_F(Loading, SavingKeepsTheNameTheUserGave)
{
    manager.setProduction(testsupport::productionWithMenu());
    manager.setPath(dir.file("Show.VMD"));
    ASSERT_TRUE(manager.saveAll(true));
    EXPECT_EQ(manager.path(), dir.file("Show.VMD"));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.is_regular_file())
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Show.VMD", "Show.VMX"}));
}

// Starting from a player path, saveAll writes both files and makes the design file the path. It
// creates the picture and sound folders and reports them once through the notice handler.
TEST_F(Loading, SaveAllWritesBothFilesAndTheResourceFolders)
{
    manager.setProduction(testsupport::productionWithMenu());
    manager.setPath(dir.file("all.vmx"));
    ASSERT_TRUE(manager.saveAll(true));
    EXPECT_TRUE(std::filesystem::exists(dir.file("all.vmd")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("all.vmx")));
    EXPECT_EQ(manager.path(), dir.file("all.vmd"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("pictures")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("sounds")));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Image and Sound directories created");
    EXPECT_EQ(told[0].icon, MbIcon::Information);
    EXPECT_EQ(told[0].text, "The directory(s):\n\n" + dir.file("pictures") + " [Images]\n" +
                                dir.file("sounds") +
                                " [Sounds]\n\nhave just been created to store various extra files that "
                                "your Vemo designs may require.\n\nWhen you add images or sounds to your "
                                "design Vemo will import them to the appropriate directory.");
    // Existing folders are not announced again.
    told.clear();
    ASSERT_TRUE(manager.saveAll(false));
    EXPECT_TRUE(told.empty());
}

// A read that fails part-way never yields a production, and leaves nothing behind (the sanitizers
// watch for leaks and for objects used after the stream destroyed them).
TEST_F(Loading, FilesCutShortAreCorruptedWhereverTheyEnd)
{
    // The loader is a separate manager that starts with no production. This checks that no failed
    // cut ever installs one.
    manager.setProduction(testsupport::productionWithMenu());
    ASSERT_TRUE(manager.save(dir.file("whole"), ufos::kDesignSignature));
    const Bytes whole = readFile(dir.file("whole.vmd"));
    ProductionManager loader;
    // Without the 4-byte trailer the file is still complete; any shorter cut loses part of the root.
    for (size_t length = 20; length + 4 < whole.size(); length += 3) {
        const std::string base = dir.file("cut");
        writeFile(base + ".vmd", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        const LoadResult failed = loader.load(base, ufos::kDesignSignature, false);
        ASSERT_FALSE(failed) << "cut at " << length;
        ASSERT_EQ(failed.error().kind, LoadFailure::Kind::Corrupted) << "cut at " << length;
        ASSERT_EQ(loader.production(), nullptr);
    }
    // The same file with only the trailer removed still loads.
    writeFile(dir.file("cut.vmd"), Bytes(whole.begin(), whole.end() - 4));
    EXPECT_TRUE(loader.load(dir.file("cut"), ufos::kDesignSignature, false));
}

// Objects of the list that old files store after their scenes are read and dropped: one of them
// may still become a common layer; the rest go with the stream.
TEST_F(Loading, DroppedObjectsOfOldFilesDoNotDangle)
{
    // In version 45 the size is two 32-bit words and a single byte follows it. No studio fields
    // appear before version 56.
    OldLayout f(45);
    f.i32(0).i32(0).i16(7);
    f.object(1120).handler();
    f.i32(100).i32(100).u8(1);
    f.i16(0);                 // no scenes
    f.i16(2);                 // the dropped list:
    f.object(7116).handler(); // index 1, a layer
    f.actorFields(10000, 0, 0, 10, 10).i16(0);
    f.object(1100).handler(); // index 2, an actor nothing keeps
    f.actorFields(10000, 0, 0, 1, 1);
    f.ref(1); // the background layer is the dropped layer
    f.null();
    f.i32(0);
    ASSERT_TRUE(manager.load(put(f.bytes()), ufos::kDesignSignature, false));
    // The background layer's 10 by 10 size proves it is the dropped layer. The foreground layer,
    // stored as null, gets the default name.
    EXPECT_EQ(manager.production()->backgroundLayer()->getSize(), (Point{10, 10}));
    EXPECT_EQ(manager.production()->foregroundLayer()->name(), "Common forground layer");
}

TEST_F(Loading, SaveFailuresAreReportedAndKeepTheOldFile)
{
    manager.setProduction(testsupport::productionWithMenu());
    // The folder does not exist.
    EXPECT_FALSE(manager.save(dir.file("missing/show"), ufos::kDesignSignature));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Save failed");
    // The notice names the full path with its extension, in UTF-8.
    EXPECT_NE(told[0].text.find(dir.file("missing/show.vmd")), std::string::npos);
    EXPECT_EQ(told[0].icon, MbIcon::Error);
    EXPECT_EQ(told[0].encoding, platform::MbEncoding::Utf8);

    // The destination cannot be replaced (it is a folder): the written copy is removed again.
    told.clear();
    std::filesystem::create_directories(dir.file("folder.vmd"));
    EXPECT_FALSE(manager.save(dir.file("folder"), ufos::kDesignSignature));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Save failed");
    // Saving goes through a ".saving" copy, which is removed when it cannot replace the
    // destination.
    EXPECT_FALSE(std::filesystem::exists(dir.file("folder.vmd.saving")));

    // The disk fills up: a file size limit stands in for it.
    told.clear();
    const Bytes old = oldProductionFile({81});
    writeFile(dir.file("full.vmd"), old);
    undo::setModified(true);
    // The file size limit is lowered to 512 bytes. SIGXFSZ is ignored, so a write past the limit
    // fails with an error instead of ending the process. Both are restored before any assertion,
    // so later writes are not cut short.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved512 = manager.save(dir.file("full"), ufos::kDesignSignature);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved512);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Save failed");
    // The earlier file is left byte for byte as it was, and the production stays modified.
    EXPECT_EQ(readFile(dir.file("full.vmd")), old);
    EXPECT_TRUE(undo::isModified());
}

TEST_F(Loading, AFileWithoutAProductionLoadsNothing)
{
    OldLayout f(81);
    // A header, a null root and the trailer: the file holds no production at all.
    f.i32(0).i32(0).i16(7).null().i32(0);
    EXPECT_EQ(kindOf(manager.load(put(f.bytes()), ufos::kDesignSignature, false)), LoadFailure::Kind::Empty);
    // A root of another class is not a production.
    OldLayout g(81);
    g.i32(0).i32(0).i16(7).object(1100).handler().actorFields(1, 2, 3, 4, 5).i32(0);
    EXPECT_EQ(kindOf(manager.load(put(g.bytes()), ufos::kDesignSignature, false)),
              LoadFailure::Kind::Corrupted);
}

TEST_F(Loading, TheStampTravelsFromTheLastFileReadToTheNextFileWritten)
{
    // The loaded file's stamp 0x01020304 is carried into the next file written.
    ASSERT_TRUE(manager.load(put(oldProductionFile({81})), ufos::kDesignSignature, false));
    ASSERT_TRUE(manager.save(dir.file("stamped"), ufos::kDesignSignature));
    const Bytes bytes = readFile(dir.file("stamped.vmd"));
    // The stamp sits at bytes 10 to 13 and the constant 7 at bytes 18 and 19, the same places
    // oldProductionFile wrote them.
    EXPECT_EQ((Bytes{bytes.begin() + 10, bytes.begin() + 14}), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ((Bytes{bytes.begin() + 18, bytes.begin() + 20}), (Bytes{0, 7}));
}

} // namespace
