// Image actors in the movie: the picture files the tests write become bitmap definitions drawn as
// the bitmap fill of the actor's box; pictures that cannot be shown become the red substitute.
#include <gtest/gtest.h>

#include "ExportFixture.h"

#include "graphics/JpegProbe.h"
#include "model/ImageActor.h"
#include "model/Path.h"
#include "model/RectangleActor.h"
#include "platform/MessageBox.h"
#include "support/CaptureOutput.h"
#include "support/GifWriter.h"
#include "support/JpegFiles.h"
#include "support/PngWriter.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace exporttest;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// ---- picture files ------------------------------------------------------------------------------

// A GIF of two flat colors (left half, right half); with `transparent`, the right half is clear.
Bytes gifFile(int width, int height, bool transparent = false)
{
    // GifPicture pixels are palette indices stored row by row; each row gets index 0 for its left
    // half and 1 for the rest, so a 200-pixel row is 100 pixels of index 0 and then 100 of index
    // 1.
    testimg::GifPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(x < width / 2 ? 0 : 1);
    // The palette order is kept in the movie: the first test expects the color table to start 200,
    // 30, 30, 30, 30, 200. The third argument makes index 1 the clear one, and -1 is passed when
    // no index should be clear.
    return testimg::simpleGif(picture, {{200, 30, 30}, {30, 30, 200}}, transparent ? 1 : -1);
}

Bytes jpegFile(int width, int height, testimg::JpegCoding coding = testimg::JpegCoding::Baseline)
{
    // The same test pattern is encoded in either coding, so the progressive tests can compare
    // decoded pixels with the embedded baseline copy.
    return testimg::encodeJpeg(testimg::testPattern(width, height), coding);
}

// An RGBA PNG whose pixels take `colors` distinct values; alpha 128 on every pixel when `halfClear`.
Bytes pngFile(int width, int height, int colors, bool halfClear)
{
    testimg::PngPicture picture;
    picture.width = width;
    picture.height = height;
    // PNG color type 6 is RGBA with four samples per pixel, pushed below in the order red, green,
    // blue, alpha.
    picture.colorType = 6;
    for (int i = 0; i < width * height; ++i) {
        // The colors repeat with period `colors`. Green is c % 256 and blue is c / 256 × 20, so
        // past 256 colors the blue channel keeps them apart. With colors 300, pixel 257 gets c
        // 257, green 1 and blue 20. A 20 × 15 picture with 300 colors therefore has 300 distinct
        // colors, and the format tests expect format 5 for it rather than the color-mapped format
        // 3.
        const int c = i % colors;
        picture.samples.insert(picture.samples.end(),
                               {static_cast<std::uint16_t>(200), static_cast<std::uint16_t>(c % 256),
                                static_cast<std::uint16_t>(c / 256 * 20),
                                static_cast<std::uint16_t>(halfClear ? 128 : 255)});
    }
    return testimg::encodePng(picture);
}

// A baseline JPEG whose frame header says the picture has no rows.
Bytes jpegWithoutRows()
{
    Bytes jpeg = jpegFile(16, 16);
    // The bound i + 8 < size keeps the reads at i + 5 and i + 6 inside the file.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // After the FF C0 marker come a two-byte length and a one-byte precision, so the
            // height sits at offsets 5 and 6. Only the first frame header found is changed, giving
            // the "16 x 0 pixels" message the substitute test expects.
            jpeg[i + 5] = 0; // height, big-endian
            jpeg[i + 6] = 0;
            break;
        }
    return jpeg;
}

void writeFile(const fs::path& path, const Bytes& bytes)
{
    // Parent folders are made first, so names such as "pictures/both.gif" or "IMAGES/pic.gif" can
    // be written straight away.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder for one test.
fs::path folder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named after the suite and test only. A test that calls folder() in a loop
    // therefore gets the same folder, emptied each time.
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Any '/' is replaced so the name stays a single path component under vemo_images.
    for (char& c : name)
        if (c == '/')
            c = '_';
    const fs::path dir = fs::path(::testing::TempDir()) / "vemo_images" / name;
    // Removing the folder first clears files left by an earlier run, so a picture is found only if
    // this test wrote it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// ---- the production and its export --------------------------------------------------------------

std::unique_ptr<model::ImageActor> imageActor(const std::string& file, int x, int y, int width, int height)
{
    auto actor = std::make_unique<model::ImageActor>();
    actor->setFileName(file);
    // The tests treat these as the box's top-left corner in pixels: the placement checks expect
    // the translation (x + width / 2) × 20.
    actor->setPosition(x, y, model::kSetAdd, false);
    actor->setSize(width, height, model::kSetAdd);
    return actor;
}

struct Exported {
    swftest::SwfWalker movie;
    std::string errors; // standard error during the export
};

// Exports the production as the manager would after loading `design` (the design file need not
// exist: only its folder matters), from whatever the current directory is.
Exported exportDesign(std::unique_ptr<model::Production> p, const fs::path& design)
{
    // The manager is given the design path, and image names are then looked up beside the design
    // and in its image folder, as the lookup tests show.
    swf::SwfProductionManager manager;
    manager.setPath(design.string());
    manager.setProduction(std::move(p));
    const fs::path file = design.parent_path() / "movie.swf";
    std::string errors;
    // Only standard error written during exportSwf is captured. The movie is then read back from
    // the file the export wrote.
    testimg::captureStderr([&] { manager.exportSwf(file.string()); }, errors);
    return {swftest::SwfWalker::fromFile(file.string()), errors};
}

// One scene of 200 × 200 pixels holding the given actors.
Exported exportActors(std::vector<std::unique_ptr<model::Actor>> actors, const fs::path& design,
                      const std::string& imageDirectory = "images")
{
    auto p = production(1, 100, 200, 200);
    // The image directory is a name relative to the design folder. The missing-file test expects
    // it to be searched as "images/NAME" and as DESIGN_FOLDER/images/NAME.
    p->setImageDirectory(imageDirectory);
    // Actors are added in the given order; the tests index bitmaps, shapes and depths by that
    // order.
    for (auto& a : actors)
        mainLayer(*p).addActor(std::move(a));
    return exportDesign(std::move(p), design);
}

Exported exportOneImage(const std::string& file, const fs::path& design, int width = 100, int height = 50)
{
    std::vector<std::unique_ptr<model::Actor>> actors;
    // The default box is 100 × 50 pixels at (10, 20), which is 2000 × 1000 movie units in the
    // shape checks.
    actors.push_back(imageActor(file, 10, 20, width, height));
    return exportActors(std::move(actors), design);
}

// ---- reading the movie --------------------------------------------------------------------------

struct Bitmap {
    std::uint16_t code = 0, id = 0;
    // format stays -1 for code 21, which the JPEG cases expect; tableSize is set only for format
    // 3.
    int format = -1, width = 0, height = 0, tableSize = 0;
    Bytes data; // the JPEG file, or the inflated color table and pixels
};

std::vector<Bitmap> bitmapsOf(const swftest::SwfWalker& w)
{
    std::vector<Bitmap> out;
    for (const auto& t : w.tags()) {
        // Only the three tag codes the bitmap tests expect are read: 20 and 36 hold a format, size
        // and zlib data, and 21 holds a JPEG.
        if (t.code != 20 && t.code != 21 && t.code != 36)
            continue;
        const auto body = w.body(t);
        Bitmap b;
        b.code = t.code;
        // Every bitmap tag starts with its character id, little-endian.
        b.id = static_cast<std::uint16_t>(body[0] | body[1] << 8);
        if (t.code == 21) {
            // FF D9 FF D8, the file, FF D9.
            b.data.assign(body.begin() + 6, body.end() - 2);
        } else {
            b.format = body[2];
            // Width and height are 16-bit little-endian values after the one-byte format.
            b.width = body[3] | body[4] << 8;
            b.height = body[5] | body[6] << 8;
            std::size_t at = 7;
            if (b.format == 3)
                b.tableSize = body[at++] + 1;
            // zlib's uncompress takes the buffer's capacity in `size` and writes back the length
            // produced. The 16 MiB buffer is cut down to that length afterwards; larger data would
            // fail the Z_OK check.
            uLongf size = 16u << 20;
            b.data.resize(size);
            EXPECT_EQ(uncompress(b.data.data(), &size, body.data() + at, body.size() - at), Z_OK);
            b.data.resize(size);
        }
        out.push_back(std::move(b));
    }
    return out;
}

// The first fill style of a DefineShape3: a bitmap's id and matrix, or a solid color.
struct Fill {
    // 0xFF means no fill style was read, which is what a shape with zero fill styles returns.
    std::uint8_t type = 0xFF;
    std::uint16_t bitmapId = 0;
    swftest::Matrix matrix;
    std::uint8_t rgba[4] = {0, 0, 0, 0};
};

Fill firstFill(const swftest::SwfWalker& w, std::uint16_t shapeId)
{
    for (const auto& t : w.tags()) {
        if (t.code != 32 || definedId(w, t) != shapeId)
            continue;
        swftest::BitReader in(w.body(t));
        // The shape id and the bit-packed bounds are skipped, and the reader is aligned to a byte
        // before the fill style count.
        in.u16();
        swftest::readRect(in);
        in.align();
        Fill f;
        // A count of zero returns the default Fill, whose type 0xFF matches no expected value.
        if (in.u8() == 0)
            return f;
        f.type = in.u8();
        if (f.type == 0x00) {
            // A solid fill in this tag carries four bytes, red, green, blue and alpha, and the
            // red-box test checks all four.
            for (auto& c : f.rgba)
                c = in.u8();
        } else if (f.type >= 0x40 && f.type <= 0x43) {
            f.bitmapId = in.u16();
            f.matrix = swftest::readMatrix(in);
        }
        return f;
    }
    // When no shape has the id, a failure is recorded and an empty Fill is returned, so the
    // caller's checks fail instead of reading past the tags.
    ADD_FAILURE() << "no shape " << shapeId;
    return {};
}

// Index of the tag that defines `id`, in file order.
std::size_t definitionIndex(const swftest::SwfWalker& w, std::uint16_t id)
{
    // Only uses that define the id count, so references to it from other tags are skipped.
    for (const auto& use : w.characterUses())
        if (use.defines && use.id == id)
            return use.tagIndex;
    ADD_FAILURE() << "no definition of " << id;
    // After the recorded failure, 0 is returned, so an order check made with it is not meaningful.
    return 0;
}

std::size_t shapeIndex(const swftest::SwfWalker& w, std::uint16_t id)
{
    // This is the same lookup as definitionIndex, named so order checks read as bitmap index
    // before shape index.
    return definitionIndex(w, id);
}

// The actor's box drawn as a rectangle from its top-right corner, anticlockwise, with fill style 0.
void expectBox(const Shape& s, std::int32_t w, std::int32_t h)
{
    // The bounds are centred on the origin, so the placement's translation is the box's centre.
    // For 2000 × 1000 they run from -1000 to 1000 and from -500 to 500; an odd size rounds toward
    // zero.
    EXPECT_EQ(s.bounds.xmin, -(w / 2));
    EXPECT_EQ(s.bounds.ymin, -(h / 2));
    EXPECT_EQ(s.bounds.xmax, w / 2);
    EXPECT_EQ(s.bounds.ymax, h / 2);
    // Exactly five records are expected: one move and four straight edges, with no style changes
    // between them.
    ASSERT_EQ(s.records.size(), 5u);
    EXPECT_EQ(s.records[0].kind, ShapeRecord::Move);
    EXPECT_EQ(s.records[0].x, w / 2);
    EXPECT_EQ(s.records[0].y, -(h / 2));
    // Fill style indices count from 1, so 1 is the first fill style, the one firstFill reads.
    EXPECT_EQ(s.records[0].fill0, 1u);
    // The edge deltas return to the start. For w 2000 and h 1000 the path runs (1000, -500),
    // (-1000, -500), (-1000, 500), (1000, 500) and back to (1000, -500).
    const std::int32_t edges[4][2] = {{-w, 0}, {0, h}, {w, 0}, {0, -h}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.records[i + 1].kind, ShapeRecord::Straight);
        EXPECT_EQ(s.records[i + 1].x, edges[i][0]) << "edge " << i;
        EXPECT_EQ(s.records[i + 1].y, edges[i][1]) << "edge " << i;
    }
    EXPECT_TRUE(s.closed);
}

// ---- tests --------------------------------------------------------------------------------------

TEST(ImageExport, GifIsScaledIntoTheBoxAndDefinedBeforeItsShape)
{
    const fs::path dir = folder();
    writeFile(dir / "wide.gif", gifFile(200, 100));
    const Exported e = exportOneImage("wide.gif", dir / "show.vmd"); // 100 × 50 pixels at (10, 20)
    EXPECT_EQ(e.errors, "");
    // Every character the movie refers to must have a definition.
    EXPECT_TRUE(e.movie.undefinedReferences().empty());

    const auto bitmaps = bitmapsOf(e.movie);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].code, 20);
    // A two-color GIF becomes a color-mapped bitmap with a two-entry table.
    EXPECT_EQ(bitmaps[0].format, 3);
    EXPECT_EQ(bitmaps[0].width, 200);
    EXPECT_EQ(bitmaps[0].height, 100);
    EXPECT_EQ(bitmaps[0].tableSize, 2);
    // The first six table bytes are the two palette colors with three bytes each, which shows this
    // tag's table entries carry no alpha.
    EXPECT_EQ(Bytes(bitmaps[0].data.begin(), bitmaps[0].data.begin() + 6), (Bytes{200, 30, 30, 30, 30, 200}));

    const auto shapes = shapesOf(e.movie);
    ASSERT_EQ(shapes.size(), 1u);
    // 100 × 50 pixels at 20 units per pixel give a box of 2000 × 1000.
    expectBox(shapes[0], 2000, 1000);
    const Fill fill = firstFill(e.movie, shapes[0].id);
    EXPECT_EQ(fill.type, 0x41); // not tiled
    EXPECT_EQ(fill.bitmapId, bitmaps[0].id);
    EXPECT_TRUE(fill.matrix.hasScale);
    // 655360 is 10 × 65536: the box's 2000 units over the bitmap's 200 pixels give 10 units per
    // pixel, in 16.16 fixed point. Vertically, 1000 units over 100 pixels also gives 10.
    EXPECT_EQ(fill.matrix.scaleX, 655360);
    EXPECT_EQ(fill.matrix.scaleY, 655360);
    EXPECT_FALSE(fill.matrix.hasRotate);
    // The translation is the box's top-left corner, the same as its bounds' minimum, so the
    // bitmap's first pixel starts there.
    EXPECT_EQ(fill.matrix.translateX, -1000);
    EXPECT_EQ(fill.matrix.translateY, -500);
    EXPECT_LT(definitionIndex(e.movie, bitmaps[0].id), shapeIndex(e.movie, shapes[0].id));

    // Placed around the box's centre.
    const Placement p = firstPlacementOf(e.movie, shapes[0].id);
    // The box's centre is x 10 + 100 / 2 = 60 pixels, which is 1200 units; y is 20 + 50 / 2 = 45
    // pixels, which is 900 units.
    EXPECT_EQ(p.matrix.translateX, (10 + 50) * 20);
    EXPECT_EQ(p.matrix.translateY, (20 + 25) * 20);
}

struct FormatCase {
    const char* name;
    std::function<Bytes()> make;
    std::uint16_t code;
    int format; // -1: JPEG
    int width, height;
};

TEST(ImageExport, EachFormatBecomesItsBitmapKind)
{
    using testimg::JpegCoding;
    // Opaque GIFs and PNGs go to code 20 and clear ones to 36. PNGs with 3 colors are color-mapped
    // (format 3) and those with 300 are format 5. The JPEG extension matches in any case and in
    // both spellings.
    const FormatCase cases[] = {
        {"flat.gif", [] { return gifFile(8, 4); }, 20, 3, 8, 4},
        {"clear.gif", [] { return gifFile(8, 4, true); }, 36, 3, 8, 4},
        {"photo.jpg", [] { return jpegFile(40, 20); }, 21, -1, 40, 20},
        {"PHOTO.JPG", [] { return jpegFile(40, 20); }, 21, -1, 40, 20},
        {"photo.jpeg", [] { return jpegFile(40, 20); }, 21, -1, 40, 20},
        {"few.png", [] { return pngFile(10, 5, 3, false); }, 20, 3, 10, 5},
        {"few-clear.png", [] { return pngFile(10, 5, 3, true); }, 36, 3, 10, 5},
        {"many.png", [] { return pngFile(20, 15, 300, false); }, 20, 5, 20, 15},
        {"many-clear.png", [] { return pngFile(20, 15, 300, true); }, 36, 5, 20, 15},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case empties the same folder before writing its own file, so no earlier case's
        // picture is left.
        const fs::path dir = folder();
        const Bytes file = c.make();
        writeFile(dir / c.name, file);
        const Exported e = exportOneImage(c.name, dir / "show.vmd", 100, 50);
        EXPECT_EQ(e.errors, "");
        EXPECT_TRUE(e.movie.undefinedReferences().empty());
        const auto bitmaps = bitmapsOf(e.movie);
        ASSERT_EQ(bitmaps.size(), 1u);
        EXPECT_EQ(bitmaps[0].code, c.code);
        EXPECT_EQ(bitmaps[0].format, c.format);
        if (c.format == -1) {
            EXPECT_EQ(bitmaps[0].data, file); // embedded as it is
        } else {
            EXPECT_EQ(bitmaps[0].width, c.width);
            EXPECT_EQ(bitmaps[0].height, c.height);
        }
        const auto shapes = shapesOf(e.movie);
        ASSERT_EQ(shapes.size(), 1u);
        expectBox(shapes[0], 2000, 1000);
        const Fill fill = firstFill(e.movie, shapes[0].id);
        EXPECT_EQ(fill.bitmapId, bitmaps[0].id);
        // The expected scale uses the same integer division. For photo.jpg, 2000 × 65536 / 40 =
        // 3276800; for few.png, 2000 × 65536 / 10 and 1000 × 65536 / 5 both give 13107200.
        EXPECT_EQ(fill.matrix.scaleX, 2000 * 65536 / c.width);
        EXPECT_EQ(fill.matrix.scaleY, 1000 * 65536 / c.height);
        EXPECT_LT(definitionIndex(e.movie, bitmaps[0].id), shapeIndex(e.movie, shapes[0].id));
    }
}

TEST(ImageExport, TranslucentColorsAreStoredMultipliedByTheirAlpha)
{
    const fs::path dir = folder();
    writeFile(dir / "mapped.png", pngFile(4, 1, 2, true)); // (200, 0, 0, 128), (200, 1, 0, 128)
    // With 300 colors this picture takes the format-5 path, so both table and direct pixels are
    // checked.
    writeFile(dir / "direct.png", pngFile(20, 15, 300, true));
    std::vector<std::unique_ptr<model::Actor>> actors;
    actors.push_back(imageActor("mapped.png", 0, 0, 10, 10));
    actors.push_back(imageActor("direct.png", 0, 0, 10, 10));
    const Exported e = exportActors(std::move(actors), dir / "show.vmd");
    const auto bitmaps = bitmapsOf(e.movie);
    // bitmaps[0] is mapped.png and bitmaps[1] direct.png, following the order of the actors.
    ASSERT_EQ(bitmaps.size(), 2u);
    // Color table entries: r, g, b, a with 200 × 128 / 255 = 100.4 → 100.
    ASSERT_GE(bitmaps[0].data.size(), 8u);
    EXPECT_EQ(Bytes(bitmaps[0].data.begin(), bitmaps[0].data.begin() + 8),
              (Bytes{100, 0, 0, 128, 100, 1, 0, 128}));
    // True color: a, r, g, b per pixel.
    ASSERT_GE(bitmaps[1].data.size(), 4u);
    // The first pixel (200, 0, 0, 128) becomes alpha 128 followed by the premultiplied 100, 0, 0.
    EXPECT_EQ(Bytes(bitmaps[1].data.begin(), bitmaps[1].data.begin() + 4), (Bytes{128, 100, 0, 0}));
}

TEST(ImageExport, ProgressiveJpegIsEmbeddedAsBaseline)
{
    const fs::path dir = folder();
    const Bytes progressive = jpegFile(64, 48, testimg::JpegCoding::Progressive);
    // This guards the test itself: if the helper produced a baseline file, the conversion would
    // not be exercised.
    ASSERT_TRUE(graphics::probeJpeg(progressive).progressive);
    writeFile(dir / "layers.jpg", progressive);
    // Boxes raised during the export are recorded in `boxes` instead of shown; a successful
    // conversion must raise none.
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scope(boxes);
    const Exported e = exportOneImage("layers.jpg", dir / "show.vmd");

    // The note names the full path where the file was found, not the stored name.
    EXPECT_EQ(e.errors, "vemo2swf: note: " + (dir / "layers.jpg").string() +
                            " is a progressive JPEG; embedded as baseline\n");
    EXPECT_TRUE(boxes.shown.empty());
    const auto bitmaps = bitmapsOf(e.movie);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].code, 21);
    const auto probe = graphics::probeJpeg(bitmaps[0].data);
    EXPECT_FALSE(probe.progressive);
    EXPECT_EQ(probe.width, 64);
    EXPECT_EQ(probe.height, 48);
    // The same picture, pixel for pixel.
    EXPECT_EQ(testimg::decodeJpeg(bitmaps[0].data).data, testimg::decodeJpeg(progressive).data);
}

TEST(ImageExport, ProgressiveJpegThatCannotBeConvertedIsEmbeddedWithAWarningBox)
{
    const fs::path dir = folder();
    Bytes jpeg = jpegFile(32, 32, testimg::JpegCoding::Progressive);
    // A quantisation table numbered 5 (at most 3 exist): the header probe skips it, the converter
    // refuses the file.
    Bytes dqt{0xFF, 0xDB, 0x00, 0x43, 0x05};
    dqt.resize(dqt.size() + 64, 1);
    // The table goes right after the file's first two bytes, ahead of every other segment.
    jpeg.insert(jpeg.begin() + 2, dqt.begin(), dqt.end());
    writeFile(dir / "odd.jpg", jpeg);
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scope(boxes);
    const Exported e = exportOneImage("odd.jpg", dir / "show.vmd");

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Unsupported feature: Do not open this .SWF file");
    // The box text names the full path where the file was found.
    EXPECT_EQ(boxes.shown[0].text, "JPEG images must not use progressive encoding, Resave image: " +
                                       (dir / "odd.jpg").string() + " with standard encoding");
    EXPECT_EQ(boxes.shown[0].style.icon, platform::MbIcon::Error);
    EXPECT_EQ(boxes.shown[0].style.encoding, platform::MbEncoding::Utf8); // the file name is printed as it is
    const auto bitmaps = bitmapsOf(e.movie);
    ASSERT_EQ(bitmaps.size(), 1u);
    // When conversion fails, the file is embedded unchanged, inserted table included.
    EXPECT_EQ(bitmaps[0].data, jpeg);
}

struct SubstituteCase {
    const char* name;
    std::function<void(const fs::path& dir)> prepare;
    std::string message; // expected on standard error, after the path
};

TEST(ImageExport, PicturesThatCannotBeShownBecomeTheRedBox)
{
    // Each case either writes nothing or writes a file the reader rejects. The expected fragment
    // only has to appear in the one line of ours; for text.png, that is just the name and a colon.
    const SubstituteCase cases[] = {
        {"gone.gif", [](const fs::path&) {}, "not found"},
        {"text.jpg",
         [](const fs::path& d) {
             writeFile(d / "text.jpg", {'h', 'e', 'l', 'l', 'o'});
         },
         "text.jpg: Not a JPEG file"},
        {"cut.jpg",
         [](const fs::path& d) {
             Bytes j = jpegFile(16, 16);
             // Cutting to 12 bytes leaves the start of the file but ends it before any picture
             // data.
             j.resize(12);
             writeFile(d / "cut.jpg", j);
         },
         "cut.jpg: Premature EOF in JPEG file"},
        {"flat.jpg", [](const fs::path& d) { writeFile(d / "flat.jpg", jpegWithoutRows()); },
         "flat.jpg: the picture is 16 x 0 pixels"},
        {"text.png",
         [](const fs::path& d) {
             writeFile(d / "text.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
         },
         "text.png: "},
        {"two.gif",
         [](const fs::path& d) {
             testimg::GifPicture picture;
             picture.width = picture.height = 2;
             picture.pixels = {0, 1, 1, 0};
             testimg::GifWriter gif;
             // A GIF holding two images is refused like an empty one, with the same message.
             gif.screen(2, 2, {{0, 0, 0}, {255, 255, 255}}).image(picture).image(picture).trailer();
             writeFile(d / "two.gif", gif.bytes());
         },
         "two.gif: no single picture could be read from the GIF file"},
        {"empty.gif", [](const fs::path& d) { writeFile(d / "empty.gif", {}); },
         "empty.gif: no single picture could be read from the GIF file"},
        {"folder.png", [](const fs::path& d) { fs::create_directories(d / "folder.png"); },
         "folder.png cannot be read"},
    };
    for (const SubstituteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = folder();
        // The folder is emptied first, so each case sees only what its own prepare wrote.
        c.prepare(dir);
        std::vector<std::unique_ptr<model::Actor>> actors;
        actors.push_back(imageActor(c.name, 0, 0, 30, 20));
        // A second actor after the failing picture shows that the export continues past it.
        actors.push_back(std::make_unique<model::RectangleActor>(0, 0, 5, 5, 0));
        const Exported e = exportActors(std::move(actors), dir / "show.vmd");

        EXPECT_TRUE(bitmapsOf(e.movie).empty());
        const auto shapes = shapesOf(e.movie);
        ASSERT_EQ(shapes.size(), 2u);
        // 30 × 20 pixels give a 600 × 400 box, drawn the same way as a real picture's box.
        expectBox(shapes[0], 600, 400);
        const Fill fill = firstFill(e.movie, shapes[0].id);
        EXPECT_EQ(fill.type, 0x00);
        // The substitute is a solid red fill with alpha 128, not a bitmap.
        EXPECT_EQ(std::vector<int>(fill.rgba, fill.rgba + 4), (std::vector<int>{255, 0, 0, 128}));
        // The export goes on: the next actor is there and both are placed.
        EXPECT_EQ(firstPlacementOf(e.movie, shapes[0].id).depth, 0);
        EXPECT_EQ(firstPlacementOf(e.movie, shapes[1].id).depth, 1);

        // One line of ours, naming the file, whatever the reader said before it.
        std::vector<std::string> ours;
        std::istringstream lines(e.errors);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("vemo2swf: ", 0) == 0 && line.find("gifread: ") == std::string::npos)
                ours.push_back(line);
        ASSERT_EQ(ours.size(), 1u) << e.errors;
        EXPECT_NE(ours[0].find(c.message), std::string::npos) << ours[0];
        EXPECT_NE(ours[0].find("drawn as a red box"), std::string::npos) << ours[0];
    }
}

TEST(ImageExport, AMissingFileIsReportedWithEveryPlaceLookedAt)
{
    const fs::path dir = folder();
    const Exported e = exportOneImage("gone.gif", dir / "show.vmd");
    // Four places are tried in this order: the name as given, the design folder, the image folder
    // as a relative name, and the image folder under the design folder.
    EXPECT_EQ(e.errors, "vemo2swf: warning: image file \"gone.gif\" not found (looked for gone.gif, " +
                            (dir / "gone.gif").string() + ", images/gone.gif, " +
                            (dir / "images/gone.gif").string() + "); drawn as a red box\n");
}

TEST(ImageExport, PicturesAreFoundBesideTheDesignThenInItsImageFolder)
{
    // The design folder wins over the image folder; the image folder is named by the production;
    // the current directory does not matter.
    const fs::path dir = folder();
    // both.gif is 10 wide beside the design and 20 wide in the image folder, so a width of 10
    // shows the design folder was searched first.
    writeFile(dir / "both.gif", gifFile(10, 10));
    writeFile(dir / "pictures/both.gif", gifFile(20, 20));
    writeFile(dir / "pictures/only.gif", gifFile(40, 40));
    writeFile(dir / "sub/nested.gif", gifFile(50, 50));
    std::vector<std::unique_ptr<model::Actor>> actors;
    actors.push_back(imageActor("both.gif", 0, 0, 10, 10));
    actors.push_back(imageActor("only.gif", 0, 0, 10, 10));
    actors.push_back(imageActor("sub/nested.gif", 0, 0, 10, 10));
    // A full path is taken as it is and finds the 40-pixel picture directly.
    actors.push_back(imageActor((dir / "pictures/only.gif").string(), 0, 0, 10, 10));
    const Exported e = exportActors(std::move(actors), dir / "show.vmd", "pictures");
    EXPECT_EQ(e.errors, "");
    const auto bitmaps = bitmapsOf(e.movie);
    ASSERT_EQ(bitmaps.size(), 4u);
    EXPECT_EQ(bitmaps[0].width, 10);
    EXPECT_EQ(bitmaps[1].width, 40);
    EXPECT_EQ(bitmaps[2].width, 50);
    // One bitmap per actor, in actor order: 10, then 40, 50 and 40.
    EXPECT_EQ(bitmaps[3].width, 40);
}

// Loading makes the design file's folder the current directory; the tests that look at the places
// tried do the same.
struct InFolder {
    explicit InFolder(const fs::path& dir) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(previous); }
    // Member initialisers run before the constructor body, so this saves the old directory before
    // it is changed, and the destructor restores it.
    fs::path previous = fs::current_path();
};

TEST(ImageExport, NamesWrittenOnWindowsAreFoundAsWindowsFoundThem)
{
    // On disk the image folder is "IMAGES"; the production names it "images".
    const fs::path dir = folder();
    const Bytes photo = jpegFile(12, 12);
    writeFile(dir / "IMAGES/photo.jpg", photo);
    writeFile(dir / "IMAGES/pic.gif", gifFile(20, 20));
    writeFile(dir / "Pr\xC3\xA4sentation.gif", gifFile(30, 30)); // a UTF-8 name on disk
    writeFile(dir / "sub/Deep.GIF", gifFile(40, 40));
    // From here to the end of the test, the current directory is the design folder.
    const InFolder in(dir);
    struct Case {
        const char* stored;
        // JPEG cases leave width 0, since bitmapsOf reads no size for code 21; their data is
        // compared with `photo` instead.
        std::uint16_t code; // 21 JPEG, 20 color-mapped
        int width;
    };
    const Case cases[] = {
        {"C:\\shows\\IMAGES\\Photo.JPG", 21, 0}, // another disk: its last components, here
        {"images\\pic.gif", 20, 20},             // backslashes; the folder in another case
        {"\\\\server\\share\\Pic.GIF", 20, 20},  // a network name: found in the image folder
        {"D:Photo.jpg", 21, 0},                  // a drive's current folder
        {"Pr\xE4sentation.GIF", 20, 30},         // stored in Windows-1252
        {"SUB\\deep.gif", 20, 40},
        {"./sub/../sub/Deep.GIF", 20, 40},
    };
    std::vector<std::unique_ptr<model::Actor>> actors;
    for (const Case& c : cases)
        actors.push_back(imageActor(c.stored, 0, 0, 10, 10));
    const Exported e = exportActors(std::move(actors), dir / "show.vmd");
    EXPECT_EQ(e.errors, "");
    const auto bitmaps = bitmapsOf(e.movie);
    // One bitmap per case means every stored name was found and none became a red box.
    ASSERT_EQ(bitmaps.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(bitmaps[i].code, cases[i].code);
        if (cases[i].code == 21)
            EXPECT_EQ(bitmaps[i].data, photo);
        else
            EXPECT_EQ(bitmaps[i].width, cases[i].width);
    }
}

TEST(ImageExport, AMissingWindowsNameListsEveryPlaceTriedInUtf8)
{
    const fs::path dir = folder();
    const InFolder in(dir);
    // Byte E4 is not valid UTF-8, and the warning shows the name converted to C3 A4. Every
    // candidate is listed: the path after the drive, its last component, and both again under
    // "images/".
    const Exported e = exportOneImage("C:\\Pr\xE4sentation\\Gone.gif", dir / "show.vmd");
    EXPECT_EQ(e.errors,
              "vemo2swf: warning: image file \"C:\\Pr\xC3\xA4sentation\\Gone.gif\" not found (looked for "
              "Pr\xC3\xA4sentation/Gone.gif, Gone.gif, images/Pr\xC3\xA4sentation/Gone.gif, "
              "images/Gone.gif); drawn as a red box\n");
    // A name ending in a parent step leaves no file name to look for, so the warning says it names
    // no file instead of listing places.
    EXPECT_EQ(exportOneImage("x.gif\\..", dir / "show.vmd").errors,
              "vemo2swf: warning: image file \"x.gif\\..\" names no file; drawn as a red box\n");
}

TEST(ImageExport, ANameIsFirstTakenRelativeToTheCurrentDirectory)
{
    const fs::path dir = folder();
    // Only the widths tell the two copies apart: 10 in the current directory and 30 beside the
    // design.
    writeFile(dir / "here/pic.gif", gifFile(10, 10));
    writeFile(dir / "design/pic.gif", gifFile(30, 30));
    const fs::path previous = fs::current_path();
    fs::current_path(dir / "here");
    struct Restore {
        fs::path to;
        // The destructor restores the directory even when an ASSERT below returns early from the
        // test.
        ~Restore() { fs::current_path(to); }
    } restore{previous};
    const Exported e = exportOneImage("pic.gif", dir / "design/show.vmd");
    const auto bitmaps = bitmapsOf(e.movie);
    ASSERT_EQ(bitmaps.size(), 1u);
    // A width of 10 shows the name was resolved against the current directory before the design
    // folder.
    EXPECT_EQ(bitmaps[0].width, 10);
}

TEST(ImageExport, ABoxWithoutAreaDrawsNothing)
{
    const fs::path dir = folder();
    writeFile(dir / "pic.gif", gifFile(10, 10));
    // Zero and negative sizes are all treated as a box without area.
    for (const auto& [w, h] : {std::pair{0, 50}, std::pair{50, 0}, std::pair{0, 0}, std::pair{-20, 30}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Exported e = exportOneImage("pic.gif", dir / "show.vmd", w, h);
        EXPECT_EQ(e.errors, "");
        EXPECT_TRUE(bitmapsOf(e.movie).empty());
        const auto shapes = shapesOf(e.movie);
        ASSERT_EQ(shapes.size(), 1u);
        // The shape still exists but has no fill styles and no records, and no bitmap is defined
        // for it.
        EXPECT_TRUE(shapes[0].fillTypes.empty());
        EXPECT_TRUE(shapes[0].records.empty());
        EXPECT_EQ(firstPlacementOf(e.movie, shapes[0].id).depth, 0); // still placed, at its depth
    }
}

TEST(ImageExport, ANameWithoutAKnownExtensionKeepsItsDepthAndIdButIsNeverDefinedOrPlaced)
{
    const fs::path dir = folder();
    // The file exists; only its extension is one the export does not handle.
    writeFile(dir / "photo.bmp", {'B', 'M'});
    auto p = production(1, 400, 200, 200);
    model::DesignLayer& layer = mainLayer(*p);
    // The actors are rectangle, image, rectangle, so the layer's depths are 0, 1 and 2.
    layer.addActor(std::make_unique<model::RectangleActor>(0, 0, 10, 10, 0));
    auto image = imageActor("photo.bmp", 0, 0, 40, 40);
    // A script that moves it every frame: still nothing is placed.
    auto path = std::make_unique<model::LinearPath>(100, 100, 40, 40);
    path->setActor(image.get());
    path->setStart(0);
    path->setEnd(400);
    image->addScript(6, std::move(path));
    layer.addActor(std::move(image));
    layer.addActor(std::make_unique<model::RectangleActor>(20, 20, 10, 10, 0));
    const Exported e = exportDesign(std::move(p), dir / "show.vmd");

    EXPECT_EQ(e.errors, "");
    EXPECT_TRUE(bitmapsOf(e.movie).empty());
    EXPECT_TRUE(e.movie.undefinedReferences().empty());
    const auto shapes = shapesOf(e.movie);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(firstPlacementOf(e.movie, shapes[0].id).depth, 0);
    // The second rectangle keeps depth 2, as it would with a visible picture between the
    // rectangles.
    EXPECT_EQ(firstPlacementOf(e.movie, shapes[1].id).depth, 2);
    // The picture's shape was made, and so took the id between the rectangles', before its name
    // was found to be one that cannot be shown; every later id stays where it would be.
    EXPECT_EQ(shapes[1].id, shapes[0].id + 2);
    // The layer's clip holds the placements at depths 0 and 2 and nothing at depth 1.
    std::uint16_t layerClip = 0xFFFF;
    // The layer's clip is the sprite holding the first rectangle's placement; if several clips
    // place it, the last one found is used.
    for (const auto& t : e.movie.tags())
        if (t.code == 26 && placement(e.movie, t).characterId == shapes[0].id)
            layerClip = t.spriteId;
    std::size_t placements = 0;
    for (const auto& t : e.movie.tags())
        if (t.code == 26 && t.spriteId == layerClip) {
            EXPECT_NE(placement(e.movie, t).depth, 1);
            ++placements;
        }
    // At least the two rectangles' placements are there, and none of the clip's placements uses
    // depth 1.
    EXPECT_GE(placements, 2u);
}

} // namespace
