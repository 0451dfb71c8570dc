// Whole movies: every tag kind written to a file and read back, and what happens when the file
// cannot be written.
#include "FlashTestSupport.h"

#include "flash/FActions.h"
#include "flash/FBitmaps.h"
#include "flash/FButtons.h"
#include "flash/FByteSink.h"
#include "flash/FControlTags.h"
#include "flash/FDTShapes.h"
#include "flash/FErrors.h"
#include "flash/FFont.h"
#include "flash/FMovieFile.h"
#include "flash/FSprite.h"
#include "flash/FTagGroup.h"
#include "flash/FText.h"
#include "support/SwfWalker.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/resource.h>

namespace {

using namespace flashtest;
using namespace flash;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the XXXXXX in place, so it gets the string's writable buffer.
        std::string pattern = (fs::temp_directory_path() / "flash-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // Directory order is unspecified. The tests compare against lists of at most one name.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    fs::path path_;
};

// The whole file is read as bytes. A file that cannot be opened reads as an empty string.
std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

class MovieTest : public FlashTest {};

FShape glyph()
{
    FShape shape;
    // The glyph starts at (0, -100) with fill 1 and no line, then adds a straight edge, a curve
    // and the end record.
    shape.addRecord(FShapeRecChange::moveTo(0, -100, {.fill1 = 1, .line = 0}));
    shape.addRecord(std::make_unique<FShapeRecEdgeStraight>(100, 0));
    shape.addRecord(std::make_unique<FShapeRecEdgeCurved>(0, 50, -100, 50));
    shape.addRecord(std::make_unique<FShapeRecEnd>());
    return shape;
}

// A movie with every kind of tag the library writes, each reference after its definition.
void buildEveryTag(FObjCollection& movie, const Bytes& jpeg)
{
    movie.addObject(std::make_unique<FCTSetBackgroundColor>(FColor(255, 255, 255)));
    movie.addObject(std::make_unique<FCTFrameLabel>(FString("init")));

    auto font = FDTDefineFont2::deviceSans();
    font->addGlyph(glyph(), 'A', 1024, FRect(0, -100, 100, 0));
    // The id is read before std::move, because the unique_ptr is empty afterwards. Ids are taken
    // at construction: font 1, edit text 2.
    const std::uint16_t fontId = font->characterId();
    movie.addObject(std::move(font));

    FDTDefineEditText::Fields fields;
    fields.hasFont = true;
    fields.hasText = true;
    fields.fontId = fontId;
    fields.fontHeight = 320;
    fields.variableName = "loadingMsg";
    fields.initialText = "Loading...";
    auto edit = std::make_unique<FDTDefineEditText>(FRect(200, 200, 4000, 4000), fields);
    const std::uint16_t editId = edit->characterId();
    movie.addObject(std::move(edit));
    movie.addObject(FCTPlaceObject2::place(1, editId));

    auto doAction = std::make_unique<FCTDoAction>();
    doAction->addAction(std::make_unique<FActionPush>(FString("state")));
    doAction->addAction(std::make_unique<FActionPush>(FString("g")));
    doAction->addAction(std::make_unique<FActionSetVariable>());
    movie.addObject(std::move(doAction));
    movie.addObject(std::make_unique<FCTShowFrame>());

    // All three are built before any is added, so they take ids 3, 4 and 5 in construction order.
    auto photo = std::make_unique<FDTDefineBitsJPEG2>(jpeg);
    auto pixels = FDTDefineBitsLossless::colorMapped(3, 1, 2, hex("00 00 00 FF FF FF"), hex("00 01 00 00"));
    const std::uint32_t argb[] = {0x80FF0000, 0xFF00FF00};
    auto translucent = FDTDefineBitsLossless2::trueColor(2, 1, argb);
    const std::uint16_t pixelsId = pixels->characterId();
    movie.addObject(std::move(photo));
    movie.addObject(std::move(pixels));
    movie.addObject(std::move(translucent));

    auto shape = std::make_unique<FDTDefineShape3>(FRect(-30, -10, 30, 10));
    // The scale 20 is in 16.16 fixed point, and the translation puts the bitmap's corner at the
    // shape's corner (-30, -10). The returned index is what the style change record refers to.
    const std::uint32_t bitmapFill = shape->addFillStyle(std::make_unique<FFillStyleBitmap>(
        false, pixelsId, FMatrix::scaled(20 * 65536, 20 * 65536, -30, -10)));
    shape->addSolidFillStyle(FColor(255, 0, 0, 128));
    const std::uint32_t line = shape->addLineStyle(20, FColor(0, 0, 0));
    // The style arrays are closed before any shape record, so the records' style indexes refer to
    // complete arrays.
    shape->finishStyleArrays();
    // From (30, -10) the edges go +20, -60, -20 and +60. They return to the start and outline the
    // 60 × 20 bounds.
    shape->addShapeRecord(FShapeRecChange::moveTo(30, -10, {.fill1 = bitmapFill, .line = line}));
    shape->addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(0, 20));
    shape->addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(-60, 0));
    shape->addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(0, -20));
    shape->addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(60, 0));
    shape->addShapeRecord(std::make_unique<FShapeRecEnd>());
    const std::uint16_t shapeId = shape->characterId();
    movie.addObject(std::move(shape));

    auto text = std::make_unique<FDTDefineText2>(FRect(0, 0, 240, 240), FMatrix::translation(10, 10));
    text->addRecord(std::make_unique<FTextChangeRecord>(FTextStyle{
        .fontId = fontId, .textHeight = 240, .color = FColor(255, 255, 255), .xOffset = 0, .yOffset = 0}));
    auto glyphs = std::make_unique<FTextGlyphRecord>();
    glyphs->addEntry(0, 240);
    text->addRecord(std::move(glyphs));
    const std::uint16_t textId = text->characterId();
    movie.addObject(std::move(text));

    // The first record shows the shape in one state with a transform. The second shows it in the
    // other three states without one. Condition 6 runs GetURL.
    auto button = std::make_unique<FDTDefineButton2>(true);
    button->addButtonRecord(std::make_unique<FButtonRecord2>(false, false, false, true, shapeId, 1, FMatrix(),
                                                             FCXFormWAlpha::multiply({256, 256, 256, 256})));
    button->addButtonRecord(
        std::make_unique<FButtonRecord2>(true, true, true, false, shapeId, 2, FMatrix(), std::nullopt));
    auto press = std::make_unique<FActionCondition>();
    press->addCondition(6);
    press->addAction(std::make_unique<FActionGetURL>(FString("http://example.com/"), FString("_blank")));
    button->addActionCondition(std::move(press));
    const std::uint16_t buttonId = button->characterId();
    movie.addObject(std::move(button));

    // The clip has three frames: place shape and text; move depth 1 and remove the text; then
    // Stop.
    auto clip = std::make_unique<FDTSprite>();
    clip->addObject(FCTPlaceObject2::place(1, shapeId, FMatrix::translation(100, 100)));
    clip->addObject(FCTPlaceObject2::place(2, textId));
    clip->addObject(std::make_unique<FCTShowFrame>());
    clip->addObject(FCTPlaceObject2::move(1, FMatrix::scaledAndSkewed(70000, 70000, 100, -100, 200, 300),
                                          FCXFormWAlpha::multiply({256, 128, 0, 200})));
    clip->addObject(std::make_unique<FCTRemoveObject>(textId, 2));
    clip->addObject(std::make_unique<FCTShowFrame>());
    auto stop = std::make_unique<FCTDoAction>();
    stop->addAction(std::make_unique<FActionStop>());
    clip->addObject(std::move(stop));
    clip->addObject(std::make_unique<FCTShowFrame>());
    const std::uint16_t clipId = clip->characterId();
    movie.addObject(std::move(clip));

    movie.addObject(std::make_unique<FCTFrameLabel>(FString("sf0")));
    // Depth 1 gets the clip under the instance name s0, with no matrix or colour transform.
    movie.addObject(FCTPlaceObject2::place(1, clipId, std::nullopt, std::nullopt, FString("s0")));
    movie.addObject(FCTPlaceObject2::place(2, buttonId));
    movie.addObject(std::make_unique<FCTShowFrame>());
    movie.addObject(std::make_unique<FCTRemoveObject2>(1));
    movie.addObject(std::make_unique<FCTShowFrame>());
}

TEST_F(MovieTest, EveryTagKindReadsBackWithConsistentLengthsAndDefinitionsBeforeUse)
{
    TempDir dir;
    const fs::path path = dir.path() / "every.swf";
    // A minimal JPEG padded with 300 bytes of 0x55 before its end marker FF D9.
    Bytes jpeg = hex("FF D8 FF E0 00 10 4A 46 49 46 00 01 01 00 00 01 00 01 00 00 FF D9");
    jpeg.insert(jpeg.end() - 2, 300, 0x55);

    FObjCollection movie;
    buildEveryTag(movie, jpeg);
    // The three top-level ShowFrame tags count. The clip's own frames do not.
    EXPECT_EQ(movie.frameCount(), 3u);
    movie.writeMovie(path.string(), 11000, 8000, 12);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"every.swf"}) << "no temporary file is left";

    const swftest::SwfWalker swf = swftest::SwfWalker::fromFile(path.string());
    EXPECT_EQ(swf.header().signature, "FWS");
    EXPECT_EQ(swf.header().version, 4u);
    // The header is 3 + 1 + 4 bytes, then the rectangle, then rate and count of 2 each. 11000 and
    // 8000 fit in 15 signed bits, so the rectangle is 5 + 4 × 15 = 65 bits, or 9 bytes, giving 8 +
    // 9 + 4 = 21.
    EXPECT_EQ(swf.header().size, 21u);
    EXPECT_EQ(swf.header().frame.xmax, 11000);
    EXPECT_EQ(swf.header().frame.ymax, 8000);
    // The frame rate is 8.8 fixed point, so 12 fps is 12 << 8.
    EXPECT_EQ(swf.header().frameRate, 12 << 8);
    EXPECT_EQ(swf.header().frameCount, 3);
    EXPECT_EQ(swf.showFrames(0), 3u);

    std::set<std::uint16_t> codes;
    for (const swftest::Tag& tag : swf.tags()) {
        codes.insert(tag.code);
        // Tag 39 defines a clip. Its body starts with the id and then the frame count, both
        // little-endian.
        if (tag.code == 39) {
            const auto body = swf.body(tag);
            const std::uint16_t id = static_cast<std::uint16_t>(body[0] | body[1] << 8);
            EXPECT_EQ(body[2] | body[3] << 8, static_cast<int>(swf.showFrames(id))) << "sprite frame count";
            EXPECT_EQ(swf.showFrames(id), 3u);
        }
        if (tag.code == 20 || tag.code == 36) {
            EXPECT_TRUE(tag.longHeader) << "lossless bitmaps always take the long header";
        }
        if (tag.code == 21) {
            const auto body = swf.body(tag);
            // The JPEG starts after the 2-byte id and the 4 marker bytes.
            EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), body.begin() + 6)) << "the JPEG file, unchanged";
        }
    }
    // These are SWF codes, e.g. 12 DoAction, 26 PlaceObject2, 39 DefineSprite, 48 DefineFont2. End
    // (0) and ShowFrame (1) are included.
    const std::set<std::uint16_t> expected = {0, 1, 5, 9, 12, 20, 21, 26, 28, 32, 33, 34, 36, 37, 39, 43, 48};
    EXPECT_EQ(codes, expected);

    EXPECT_TRUE(swf.undefinedReferences().empty());
    std::set<std::uint16_t> referenced;
    for (const swftest::CharacterUse& use : swf.characterUses()) {
        if (!use.defines)
            referenced.insert(use.id);
    }
    // The ids follow construction order. The JPEG (3) and the ARGB bitmap (5) are defined but
    // never referenced.
    EXPECT_EQ(referenced, (std::set<std::uint16_t>{1, 2, 4, 6, 7, 8, 9}))
        << "font, edit text, bitmap fill, shape, "
           "text, button, clip";

    // The same collection in memory gives the same bytes.
    EXPECT_EQ(movie.movieBytes(11000, 8000, 12), swf.bytes());
}

TEST_F(MovieTest, TheWalkerNoticesAReferenceBeforeItsDefinition)
{
    FObjCollection movie;
    auto sprite = std::make_unique<FDTSprite>();
    // The place tag is added before the clip's definition, so the file refers to id 1 first.
    movie.addObject(FCTPlaceObject2::place(1, sprite->characterId()));
    movie.addObject(std::move(sprite));
    const swftest::SwfWalker swf(movie.movieBytes(100, 100, 1));
    EXPECT_EQ(swf.undefinedReferences(), std::vector<std::uint16_t>{1});
}

TEST_F(MovieTest, ALargeStageWidensTheHeaderRectangle)
{
    FObjCollection movie;
    movie.addObject(std::make_unique<FCTShowFrame>());
    const swftest::SwfWalker swf(movie.movieBytes(2000 * 20, 1500 * 20, 25));
    // 40000 needs 16 magnitude bits plus a sign, so 17. That gives 5 + 4 × 17 = 73 bits, or 10
    // bytes, and 8 + 10 + 4 = 22.
    EXPECT_EQ(swf.header().frame.nbits, 17u);
    EXPECT_EQ(swf.header().frame.xmax, 40000);
    EXPECT_EQ(swf.header().frame.ymax, 30000);
    EXPECT_EQ(swf.header().frameRate, 25 << 8);
    EXPECT_EQ(swf.header().frameCount, 1);
    EXPECT_EQ(swf.header().size, 22u);
}

TEST_F(MovieTest, AnExistingFileIsReplacedOnlyByACompleteMovie)
{
    TempDir dir;
    const fs::path path = dir.path() / "show.swf";
    writeText(path, "old movie");

    FObjCollection movie;
    movie.addObject(std::make_unique<FCTShowFrame>());
    movie.writeMovie(path.string(), 11000, 8000, 12);
    // 21 header bytes + ShowFrame 2 + End 2 = 25.
    EXPECT_EQ(contentOf(path).size(), 25u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"show.swf"});
}

TEST_F(MovieTest, AnOutputThatCannotBeCreatedRaisesAnErrorNamingThePath)
{
    TempDir dir;
    FObjCollection movie;
    const std::string missing = (dir.path() / "no-such-folder" / "show.swf").string();
    try {
        movie.writeMovie(missing, 100, 100, 12);
        ADD_FAILURE() << "no error";
    } catch (const WriteError& e) {
        // The message carries the path and the system's error text for the failed open.
        EXPECT_THAT(e.what(), HasSubstr(missing));
        EXPECT_THAT(e.what(), HasSubstr("No such file or directory"));
    }

    // A folder where the movie should go: nothing replaces it and nothing is left behind.
    fs::create_directory(dir.path() / "taken");
    try {
        movie.writeMovie((dir.path() / "taken").string(), 100, 100, 12);
        ADD_FAILURE() << "no error";
    } catch (const WriteError& e) {
        EXPECT_THAT(e.what(), HasSubstr((dir.path() / "taken").string()));
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"taken"});
}

TEST_F(MovieTest, AFailedWriteLeavesTheOldFileAsItWas)
{
    TempDir dir;
    const fs::path path = dir.path() / "show.swf";
    writeText(path, "old movie");

    FObjCollection movie;
    movie.addObject(std::make_unique<FDTDefineBitsJPEG2>(Bytes(100000, 0xAB)));
    movie.addObject(std::make_unique<FCTShowFrame>());

    // Files of this process may not grow beyond 4 KiB while the movie is written.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    // SIGXFSZ is ignored before the limit is lowered. A write past the limit then fails with an
    // error instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        movie.writeMovie(path.string(), 11000, 8000, 12);
    } catch (const WriteError& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_THAT(message, HasSubstr(path.string()));
    EXPECT_THAT(message, HasSubstr("File too large"));
    EXPECT_EQ(contentOf(path), "old movie");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"show.swf"}) << "the temporary file is removed";
}

} // namespace

// The ids restart only where a new movie starts: previewing a movie's bytes, writing it, or dropping
// another collection while it is built must not hand out an id that is already in use.
TEST_F(MovieTest, EveryDefinitionOfAMovieHasItsOwnIdWhateverHappensWhileItIsBuilt)
{
    TempDir dir;
    auto definedIds = [](const std::vector<std::uint8_t>& bytes) {
        std::vector<std::uint16_t> ids;
        for (const swftest::CharacterUse& use : swftest::SwfWalker(bytes).characterUses())
            if (use.defines)
                ids.push_back(use.id);
        return ids;
    };
    for (int movieIndex = 0; movieIndex < 2; ++movieIndex) {
        SCOPED_TRACE(movieIndex);
        FObjCollection::resetCharacterIds(); // a new movie starts
        FObjCollection movie;
        movie.addObject(std::make_unique<FDTSprite>());
        (void)movie.movieBytes(100, 100, 12); // a preview
        movie.addObject(std::make_unique<FDTSprite>());
        {
            // The scratch collection's clip takes an id from the same counter. Ids only need to be
            // distinct, not consecutive.
            FObjCollection scratch;
            scratch.addObject(std::make_unique<FDTSprite>());
        }
        movie.writeMovie((dir.path() / "preview.swf").string(), 100, 100, 12);
        movie.addObject(std::make_unique<FDTSprite>());
        movie.addObject(std::make_unique<FDTSprite>());
        // Four clips are defined: two before the preview and write, two after. None may repeat an
        // id handed out before the earlier previews.
        const std::vector<std::uint16_t> ids = definedIds(movie.movieBytes(100, 100, 12));
        ASSERT_EQ(ids.size(), 4u);
        EXPECT_EQ(std::set<std::uint16_t>(ids.begin(), ids.end()).size(), ids.size())
            << "ids " << ::testing::PrintToString(ids);
        EXPECT_EQ(ids.front(), 1) << "each movie numbers its definitions from 1";
    }
}

// A clip handed to its timeline before its frames are recorded (as the export does with every scene
// and group) is written with everything recorded into it later, nested clips included.
TEST_F(MovieTest, AClipAddedBeforeItsFramesAreRecordedIsWrittenWhole)
{
    auto build = [](bool addEarly) {
        FObjCollection::resetCharacterIds();
        FObjCollection movie;
        auto outer = std::make_unique<FDTSprite>();
        auto inner = std::make_unique<FDTSprite>();
        // Raw pointers are kept, since the clips are still recorded into after their unique_ptrs
        // are moved away.
        FDTSprite* outerClip = outer.get();
        FDTSprite* innerClip = inner.get();
        const std::uint16_t outerId = outer->characterId();
        if (addEarly) {
            movie.addObject(std::move(outer));
            outerClip->addObject(std::move(inner));
        }
        for (int frame = 0; frame < 40; ++frame) {
            // Each of the 40 frames gives the inner clip a move and a ShowFrame and the outer clip
            // a colour change and a ShowFrame.
            innerClip->addObject(FCTPlaceObject2::move(1, FMatrix::translation(frame, -frame), std::nullopt));
            innerClip->addObject(FCTShowFrame());
            outerClip->addObject(
                FCTPlaceObject2::move(2, std::nullopt, FCXFormWAlpha::multiply({frame, 0, 0, 256})));
            outerClip->addObject(FCTShowFrame());
        }
        if (!addEarly) {
            outerClip->addObject(std::move(inner));
            movie.addObject(std::move(outer));
        }
        movie.addObject(FCTPlaceObject2::place(1, outerId));
        movie.addObject(FCTShowFrame());
        return movie.movieBytes(100, 100, 12);
    };
    const Bytes early = build(true);
    const swftest::SwfWalker swf(early);
    // After the reset, outer takes id 1 and inner id 2, so both must carry all 40 frames.
    EXPECT_EQ(swf.showFrames(1), 40u);
    EXPECT_EQ(swf.showFrames(2), 40u);
    EXPECT_TRUE(swf.undefinedReferences().empty());
    // Added late, the inner clip follows the outer clip's frames; added early, it precedes them.
    const Bytes late = build(false);
    // The same tags come out in a different order, so the size matches and the bytes differ.
    EXPECT_EQ(early.size(), late.size());
    EXPECT_NE(early, late);
}

// ---- a movie written as it is made -------------------------------------------------------------

namespace {

// Builds a movie into `movie`; finishClips says whether the clips are finished where the export
// finishes them (a scene's clips at its end) or left for the movie's end.
using MovieScript = std::function<void(FObjCollection& movie, bool finishClips, const Bytes& jpeg)>;

// Two scenes as the export records them: each scene's clip holds two layer clips recorded side by
// side frame by frame, the movie's frames for a scene follow its clip, and a picture is defined in
// the movie between the scenes.
void twoScenes(FObjCollection& movie, bool finishClips, const Bytes& jpeg)
{
    for (int scene = 0; scene < 2; ++scene) {
        // Scene clip and layer clips are made in that order, so each scene takes three consecutive
        // ids.
        auto clip = std::make_unique<FDTSprite>();
        FDTSprite* sceneClip = clip.get();
        std::vector<FDTSprite*> layers;
        for (int layer = 0; layer < 2; ++layer) {
            auto layerClip = std::make_unique<FDTSprite>();
            layerClip->addObject(FCTPlaceObject2::place(1, 1, FMatrix::translation(layer, scene)));
            layers.push_back(layerClip.get());
            const std::uint16_t id = layerClip->characterId();
            sceneClip->addObject(std::move(layerClip));
            // Layer 0 goes to depth 1 and layer 1 to depth 2 in the scene clip.
            sceneClip->addObject(FCTPlaceObject2::place(static_cast<std::uint16_t>(layer + 1), id));
        }
        const std::uint16_t sceneId = clip->characterId();
        movie.addObject(std::move(clip));
        movie.addObject(FCTFrameLabel(FString("sf" + std::to_string(scene))));
        movie.addObject(FCTPlaceObject2::place(1, sceneId));
        movie.addObject(FCTShowFrame());
        // Both layers get a frame before the scene clip does, so the layers are recorded side by
        // side.
        for (int frame = 0; frame < 300; ++frame) {
            for (FDTSprite* layer : layers) {
                const FMatrix matrix = FMatrix::scaled(65536 + frame, 65536, frame * 20, -frame);
                const FCXFormWAlpha color = FCXFormWAlpha::multiply({256, frame % 256, 0, 256});
                layer->addMove(1, &matrix, &color);
                layer->addObject(FCTShowFrame());
            }
            sceneClip->addObject(FCTShowFrame());
        }
        // finish declares the scene clip complete. In the streamed run, that lets the tags waiting
        // behind it follow.
        if (finishClips)
            sceneClip->finish();
        movie.addObject(std::make_unique<FDTDefineBitsJPEG2>(jpeg));
        movie.addObject(FCTShowFrame());
    }
}

// Clips that stay short enough for the short tag header, one that grows past it after it was
// added, one finished before it is added, and one holding a picture of its own.
void shortLongAndFinishedClips(FObjCollection& movie, bool finishClips, const Bytes& jpeg)
{
    auto empty = std::make_unique<FDTSprite>();
    FDTSprite* emptyClip = empty.get();
    movie.addObject(std::move(empty));
    // Here the frame is recorded after the clip is in the movie.
    emptyClip->addObject(FCTShowFrame());
    if (finishClips)
        emptyClip->finish();

    auto growing = std::make_unique<FDTSprite>();
    FDTSprite* growingClip = growing.get();
    movie.addObject(std::move(growing));
    movie.addObject(FCTShowFrame());
    for (int frame = 0; frame < 40; ++frame)
        growingClip->addObject(FCTShowFrame()); // past 62 bytes at the 30th frame
    if (finishClips)
        growingClip->finish();

    // This clip is filled, and possibly finished, before it is added.
    auto done = std::make_unique<FDTSprite>();
    done->addObject(std::make_unique<FDTDefineBitsJPEG2>(jpeg));
    done->addObject(FCTShowFrame());
    if (finishClips)
        done->finish();
    movie.addObject(std::move(done));

    auto holder = std::make_unique<FDTSprite>();
    FDTSprite* holderClip = holder.get();
    movie.addObject(std::move(holder));
    // A definition recorded into a clip after the clip was added.
    holderClip->addObject(std::make_unique<FDTDefineBitsJPEG2>(jpeg));
    holderClip->addObject(FCTShowFrame());
    movie.addObject(FCTShowFrame());
}

// A group of definitions before a clip, added to while the clip is recorded (pictures that a scene
// brings in mid-way): the clip waits for the group.
void definitionsGroupedBeforeAClip(FObjCollection& movie, bool finishClips, const Bytes& jpeg)
{
    auto group = std::make_unique<FTagGroup>();
    FTagGroup* definitions = group.get();
    movie.addObject(std::move(group));
    auto clip = std::make_unique<FDTSprite>();
    FDTSprite* sceneClip = clip.get();
    movie.addObject(std::move(clip));
    for (int frame = 0; frame < 40; ++frame) {
        // Pictures are added to the group at frames 0, 10, 20 and 30, four in all.
        if (frame % 10 == 0)
            definitions->addObject(std::make_unique<FDTDefineBitsJPEG2>(jpeg));
        sceneClip->addObject(FCTShowFrame());
    }
    if (finishClips) {
        // The clip is finished before the group that precedes it.
        sceneClip->finish();
        definitions->finish();
    }
    movie.addObject(FCTShowFrame());
}

void everyTag(FObjCollection& movie, bool, const Bytes& jpeg)
{
    buildEveryTag(movie, jpeg);
}

Bytes aJpeg()
{
    Bytes jpeg = hex("FF D8 FF E0 00 10 4A 46 49 46 00 01 01 00 00 01 00 01 00 00 FF D9");
    jpeg.insert(jpeg.end() - 2, 300, 0x55);
    return jpeg;
}

} // namespace

// Written to a sink as it is made, a movie has the bytes it has when it is held and written at the
// end, wherever its clips are finished.
TEST_F(MovieTest, AMovieWrittenAsItIsMadeEqualsTheHeldMovie)
{
    const struct {
        const char* name;
        MovieScript script;
    } cases[] = {
        {"every tag kind", everyTag},
        {"two scenes of two layers", twoScenes},
        {"short, growing and finished clips", shortLongAndFinishedClips},
        {"definitions grouped before a clip", definitionsGroupedBeforeAClip},
    };
    const Bytes jpeg = aJpeg();
    for (const auto& c : cases) {
        // Each script runs twice, once leaving its clips open until the end and once finishing
        // them where the script says.
        for (const bool finishClips : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (finishClips ? ", clips finished on the way" : ""));
            // Both runs reset ids, so the held and streamed movies hand out the same ids.
            FObjCollection::resetCharacterIds();
            FObjCollection held;
            c.script(held, finishClips, jpeg);
            const Bytes expected = held.movieBytes(11000, 8000, 12);

            FObjCollection::resetCharacterIds();
            FMemorySink sink;
            FObjCollection streamed;
            streamed.startOutput(sink, 11000, 8000, 12);
            c.script(streamed, finishClips, jpeg);
            // finishOutput returns the total number of bytes the sink received.
            EXPECT_EQ(streamed.finishOutput(), expected.size());
            EXPECT_EQ(hexOf(sink.bytes()), hexOf(expected));
        }
    }
}

// A scene's frames reach the sink while they are recorded; only the clip recorded beside it (a
// second layer) and the tags after the clips wait.
TEST_F(MovieTest, AClipBeingRecordedGoesToTheSinkFrameByFrame)
{
    FMemorySink sink;
    FObjCollection movie;
    movie.startOutput(sink, 11000, 8000, 12);
    auto scene = std::make_unique<FDTSprite>();
    auto first = std::make_unique<FDTSprite>();
    auto second = std::make_unique<FDTSprite>();
    FDTSprite* firstLayer = first.get();
    FDTSprite* secondLayer = second.get();
    scene->addObject(std::move(first));
    scene->addObject(std::move(second));
    FDTSprite* sceneClip = scene.get();
    // Clips that have written themselves are dropped by their timelines: their ids are kept here.
    const std::uint16_t ids[] = {sceneClip->characterId(), firstLayer->characterId(),
                                 secondLayer->characterId()};
    movie.addObject(std::move(scene));

    const FMatrix matrix = FMatrix::scaledAndSkewed(70000, 70000, 100, -100, 200, 300);
    const FCXFormWAlpha color = FCXFormWAlpha::multiply({256, 128, 0, 200});
    std::uint64_t afterFrames = 0;
    // Each frame gives the first layer 20 moves with matrix and colour, the second layer one move
    // with a matrix only, and the scene clip one ShowFrame.
    for (int frame = 0; frame < 5000; ++frame) {
        for (int depth = 1; depth <= 20; ++depth)
            firstLayer->addMove(static_cast<std::uint16_t>(depth), &matrix, &color);
        firstLayer->addObject(FCTShowFrame());
        secondLayer->addMove(1, &matrix, nullptr);
        secondLayer->addObject(FCTShowFrame());
        sceneClip->addObject(FCTShowFrame());
        // The sink position halfway through shows how much had already gone out while recording.
        if (frame == 2499)
            afterFrames = sink.position();
    }
    // 2500 frames of the first layer are some 1.7 MB: all but the last block of them is out.
    EXPECT_GT(afterFrames, 780'000u);
    const std::uint64_t beforeEnd = sink.position();
    EXPECT_LT(beforeEnd, 3'600'000u) << "the second layer waits for the first";
    // Finishing the scene releases the second layer's waiting frames.
    sceneClip->finish();
    EXPECT_GT(sink.position(), beforeEnd + 50'000) << "the second layer follows once the scene ends";
    const std::uint64_t size = movie.finishOutput();

    const swftest::SwfWalker swf(sink.bytes());
    // The file length in the header is patched to the final size.
    EXPECT_EQ(swf.header().fileLength, size);
    for (const std::uint16_t id : ids)
        EXPECT_EQ(swf.showFrames(id), 5000u) << "clip " << id;
}

TEST_F(MovieTest, MisusesOfAMovieWrittenAsItIsMadeAreProgrammingErrors)
{
    const struct {
        const char* name;
        std::function<void(FObjCollection&, FMemorySink&)> misuse;
    } cases[] = {
        {"adding to a finished clip",
         [](FObjCollection& movie, FMemorySink&) {
             auto clip = std::make_unique<FDTSprite>();
             FDTSprite* raw = clip.get();
             movie.addObject(std::move(clip));
             raw->finish();
             raw->addObject(FCTShowFrame());
         }},
        {"asking for the bytes of a movie that went to its sink",
         [](FObjCollection& movie, FMemorySink&) { (void)movie.movieBytes(100, 100, 12); }},
        {"a second sink",
         [](FObjCollection& movie, FMemorySink& sink) { movie.startOutput(sink, 100, 100, 12); }},
        {"adding after the end",
         [](FObjCollection& movie, FMemorySink&) {
             movie.finishOutput();
             movie.addObject(FCTShowFrame());
         }},
    };
    // Each misuse runs on a movie whose output has started. All of them must raise logic_error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FMemorySink sink;
        FObjCollection movie;
        movie.startOutput(sink, 100, 100, 12);
        EXPECT_THROW(c.misuse(movie, sink), std::logic_error);
    }
}

// A movie file is made at once beside its destination, takes its place only when committed, and is
// removed when the export stops on the way, however far it got.
TEST_F(MovieTest, AMovieFileReplacesItsDestinationOnlyWhenCommitted)
{
    TempDir dir;
    const fs::path path = dir.path() / "show.swf";
    writeText(path, "old movie");
    const Bytes jpeg = aJpeg();
    {
        FMovieFile file(path.string());
        FObjCollection movie;
        movie.startOutput(file, 11000, 8000, 12);
        twoScenes(movie, true, jpeg);
        // The destination still holds the old movie, and a second file beside it receives the new
        // one.
        EXPECT_EQ(dir.entries().size(), 2u) << "the temporary file beside the destination";
        EXPECT_EQ(contentOf(path), "old movie");
        // The export stops here: the file is dropped without commit.
    }
    EXPECT_EQ(contentOf(path), "old movie");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"show.swf"});

    // A held movie built the same way gives the bytes the committed file must contain.
    FObjCollection::resetCharacterIds();
    FObjCollection held;
    twoScenes(held, true, jpeg);
    const Bytes expected = held.movieBytes(11000, 8000, 12);
    FObjCollection::resetCharacterIds();
    FMovieFile file(path.string());
    FObjCollection movie;
    movie.startOutput(file, 11000, 8000, 12);
    twoScenes(movie, true, jpeg);
    movie.finishOutput();
    // commit moves the file into place and returns its size.
    EXPECT_EQ(file.commit(), expected.size());
    EXPECT_EQ(contentOf(path), std::string(expected.begin(), expected.end()))
        << "lengths patched in the file";
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"show.swf"});
}

// A disk that fills up is found while the movie is made, not after it, and leaves nothing behind.
TEST_F(MovieTest, AWriteFailureStopsAMovieOnTheWayAndLeavesTheOldFile)
{
    TempDir dir;
    const fs::path path = dir.path() / "show.swf";
    writeText(path, "old movie");

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // A 1 MiB file size limit, with SIGXFSZ ignored as before.
    small.rlim_cur = 1 << 20;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    int framesRecorded = 0;
    try {
        FMovieFile file(path.string());
        FObjCollection movie;
        movie.startOutput(file, 11000, 8000, 12);
        auto clip = std::make_unique<FDTSprite>();
        FDTSprite* raw = clip.get();
        movie.addObject(std::move(clip));
        const FMatrix matrix = FMatrix::translation(1000, 1000);
        // Each frame adds ten moves and a ShowFrame. The loop ends early only when a WriteError
        // escapes.
        for (; framesRecorded < 100000; ++framesRecorded) {
            for (int depth = 1; depth <= 10; ++depth)
                raw->addMove(static_cast<std::uint16_t>(depth), &matrix, nullptr);
            raw->addObject(FCTShowFrame());
        }
        movie.finishOutput();
        file.commit();
    } catch (const WriteError& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_THAT(message, HasSubstr(path.string()));
    EXPECT_THAT(message, HasSubstr("File too large"));
    // Writing fails while frames are recorded, well before the loop's 100000 frames.
    EXPECT_LT(framesRecorded, 20000) << "found soon after the first megabyte";
    EXPECT_EQ(contentOf(path), "old movie");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"show.swf"});
}
