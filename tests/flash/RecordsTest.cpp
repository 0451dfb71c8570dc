// Shared records, control tags, sprites and the character-id counter.
#include "FlashTestSupport.h"

#include "flash/FControlTags.h"
#include "flash/FErrors.h"
#include "flash/FRecords.h"
#include "flash/FSprite.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using namespace flashtest;
using namespace flash;

// This wraps a record value as a producer for a golden case. The record is moved into the lambda,
// and each call writes it with writeTo through written and returns the bytes.
template <class Record>
std::function<Bytes()> record(Record r)
{
    return [r = std::move(r)] { return written([&](FSWFStream& s) { r.writeTo(s); }); };
}

TEST(RecordsTest, Records)
{
    // Each case pairs a description, a producer of bytes and the expected bytes, which
    // expectGolden compares.
    const std::vector<GoldenCase> cases = {
        {"colour without alpha", record(FColor(1, 2, 3)), hex("01 02 03")},
        {"colour with alpha", record(FColor(1, 2, 3, 4)), hex("01 02 03 04")},
        {"empty rectangle: Nbits 1 and four one-bit zeros", record(FRect(0, 0, 0, 0)), hex("08 00")},
        {"rectangle (-200, -100, 200, 100) in 9-bit fields", record(FRect(-200, -100, 200, 100)),
         hex("4C E1 91 9C 32 00")},
        {"identity matrix", record(FMatrix()), hex("00")},
        {"translation (0, 0): no scale, no rotation, width 1, two zero bits",
         record(FMatrix::translation(0, 0)), hex("02 00")},
        {"scale 1.0 and translation (20, -20)", record(FMatrix::scaled(65536, 65536, 20, -20)),
         hex("C9 00 00 40 00 06 52 C0")},
        {"skew only", record(FMatrix::skewed(100, -100, 0, 0)), hex("50 C9 38 10")},
        {"colour transform multiplying by 1.0",
         [] {
             return written([](FSWFStream& s) { FCXFormWAlpha::multiply({256, 256, 256, 256}).writeTo(s); });
         },
         hex("69 00 40 10 04 00")},
        {"colour transform adding; the multiply terms still count for the width",
         [] { return written([](FSWFStream& s) {
                  FCXFormWAlpha::add({10, -10, 0, 255}).writeTo(s);
              }); },
         hex("A4 15 F6 00 3F C0")},
        {"terminated string", record(FString("ab")), hex("61 62 00")},
    };
    expectGolden(cases);
}

TEST(ControlTagsTest, ControlTags)
{
    // This builds a producer from a factory, so the tag is made only when its case runs, then
    // written through bytesOf. Building the table constructs no tags.
    auto tag = [](auto make) { return [make] { return bytesOf(*make()); }; };
    const std::vector<GoldenCase> cases = {
        {"show frame", tag([] { return std::make_unique<FCTShowFrame>(); }), hex("40 00")},
        {"remove object", tag([] { return std::make_unique<FCTRemoveObject>(2, 3); }),
         hex("44 01 02 00 03 00")},
        {"remove object 2", tag([] { return std::make_unique<FCTRemoveObject2>(1); }), hex("02 07 01 00")},
        {"background colour given with alpha is written as RGB",
         tag([] { return std::make_unique<FCTSetBackgroundColor>(FColor(10, 20, 30, 40)); }),
         hex("43 02 0A 14 1E")},
        {"frame label", tag([] { return std::make_unique<FCTFrameLabel>(FString("init")); }),
         hex("C5 0A 69 6E 69 74 00")},
        {"place: character 2 at depth 1",
         tag([] { return std::make_unique<FCTPlaceObject2>(FCTPlaceObject2::place(1, 2)); }),
         hex("85 06 02 01 00 02 00")},
        {"place with matrix, colour transform and name", tag([] {
             return std::make_unique<FCTPlaceObject2>(
                 FCTPlaceObject2::place(1, 7, FMatrix::translation(0, 0),
                                        FCXFormWAlpha::multiply({256, 256, 256, 256}), FString("s1")));
         }),
         hex("90 06 2E 01 00 07 00 02 00 69 00 40 10 04 00 73 31 00")},
        {"move with a matrix only", tag([] {
             return std::make_unique<FCTPlaceObject2>(
                 FCTPlaceObject2::move(3, FMatrix::translation(0, 0), std::nullopt));
         }),
         hex("85 06 05 03 00 02 00")},
        {"ratio and clip depth", tag([] {
             auto p = std::make_unique<FCTPlaceObject2>(FCTPlaceObject2::move(4, std::nullopt, std::nullopt));
             // setRatio returns the placement, which lets setClipDepth chain on the same object
             // before it is returned.
             p->setRatio(0x1234).setClipDepth(9);
             return p;
         }),
         hex("87 06 51 04 00 34 12 09 00")},
    };
    expectGolden(cases);
}

// A move written straight from its records (the export's path, and a placement value's) is the tag
// the stream's own bit writer makes from the same fields, in an aligned stream and behind 3 bits.
TEST(ControlTagsTest, MoveWrittenStraightMatchesTheStreamsBitWriter)
{
    const std::int32_t big = (1 << 30) - 1; // the widest matrix field, 31 bits
    // Each case gives an optional matrix and an optional colour transform. The three writers below
    // must agree for every combination, including both absent.
    struct Case {
        const char* what;
        std::optional<FMatrix> matrix;
        std::optional<FCXFormWAlpha> color;
    };
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt},
        {"identity matrix", FMatrix(), std::nullopt},
        {"translation", FMatrix::translation(-20, 7), std::nullopt},
        {"colour only", std::nullopt, FCXFormWAlpha::multiply({256, 128, 0, 200})},
        {"no-op colour", std::nullopt, FCXFormWAlpha::none()},
        {"scale, skew and colour", FMatrix::scaledAndSkewed(70000, 65536, 100, -100, 200, 300),
         FCXFormWAlpha::add({10, -10, 0, 255})},
        {"widest fields", FMatrix::scaledAndSkewed(big, -big, -big, big, big, -big),
         FCXFormWAlpha::multiplyAndAdd({16383, -16383, 16383, -16383}, {-16383, 16383, -16383, 16383})},
    };
    for (const Case& c : cases) {
        // writeMove takes nullable pointers, so each optional becomes a pointer, null when empty.
        const FMatrix* matrix = c.matrix ? &*c.matrix : nullptr;
        const FCXFormWAlpha* color = c.color ? &*c.color : nullptr;
        const Bytes body = written([&](FSWFStream& s) {
            // The expected body is built by hand. It starts with a flag byte holding 8 when a
            // colour transform is present, 4 when a matrix is, and 1 always; colour only gives 9
            // and both give 13. Then comes the 9 as a U16, then the matrix and colour records in
            // that order.
            s.writeU8(static_cast<std::uint8_t>((color ? 8 : 0) | (matrix ? 4 : 0) | 1));
            s.writeU16(9);
            if (matrix)
                matrix->writeTo(s);
            if (color)
                color->writeTo(s);
        });
        // lead is the number of bits written before the tag. 0 keeps the stream aligned and 3
        // leaves it part way into a byte, so each writer must handle the partial byte exactly as
        // the writeTagHeader reference does.
        for (const unsigned lead : {0u, 3u}) {
            const Bytes expected = written([&](FSWFStream& s) {
                s.writeBits(5, lead);
                // The reference wraps the hand-built body with writeTagHeader, using tag code 26
                // and the body's byte length.
                s.writeTagHeader(26, static_cast<std::uint32_t>(body.size()));
                s.writeBytes(body.data(), body.size());
            });
            const Bytes straight = written([&](FSWFStream& s) {
                s.writeBits(5, lead);
                // writeMove writes straight from the pointers, with no placement object built.
                FCTPlaceObject2::writeMove(s, 9, matrix, color);
            });
            const Bytes value = written([&](FSWFStream& s) {
                s.writeBits(5, lead);
                // The same move is built as a value from the optionals and then written.
                FCTPlaceObject2::move(9, c.matrix, c.color).writeTo(s);
            });
            EXPECT_EQ(hexOf(straight), hexOf(expected)) << c.what << ", after " << lead << " bits";
            EXPECT_EQ(hexOf(value), hexOf(expected)) << c.what << ", after " << lead << " bits";
        }
    }
    // direct receives the move through addMove with pointers, and fromValue receives a placement
    // value. Both must serialise alike.
    FDTSprite direct, fromValue;
    const FMatrix m = FMatrix::scaled(65536, 70000, 1, 2);
    direct.addMove(4, &m, nullptr);
    fromValue.addObject(FCTPlaceObject2::move(4, m, std::nullopt));
    // A move is not a ShowFrame, so the direct sprite still counts zero frames.
    EXPECT_EQ(direct.frameCount(), 0u);
    // The first 12 hex digits, six bytes, are skipped. The two sprites were constructed one after
    // the other, so their ids differ.
    EXPECT_EQ(hexOf(bytesOf(direct)).substr(12), hexOf(bytesOf(fromValue)).substr(12)); // past the ids
}

// The export's change of an actor, written from the format's integers without making records, is
// the tag the records make; a field that does not fit stops it before anything is written.
TEST(ControlTagsTest, MoveFromIntegersMatchesTheMoveFromRecords)
{
    const std::int32_t big = (1 << 30) - 1;
    using Terms = FCXFormWAlpha::Terms;
    // These cases give the format's integers directly: FMatrixFields for the matrix and the
    // multiply terms for the colour.
    struct Case {
        const char* what;
        std::optional<FMatrixFields> matrix;
        std::optional<Terms> multiply;
    };
    const Case cases[] = {
        {"translation", FMatrixFields{.translateX = -20, .translateY = 7}, std::nullopt},
        {"zero translation", FMatrixFields{}, std::nullopt},
        {"colour only", std::nullopt, Terms{256, 128, 0, 200}},
        {"scale and colour",
         FMatrixFields{
             .hasScale = true, .scaleX = 70000, .scaleY = 65536, .translateX = 200, .translateY = -300},
         Terms{0, 0, 0, 0}},
        {"scale, skew, colour",
         FMatrixFields{.hasScale = true,
                       .hasRotate = true,
                       .scaleX = 46341,
                       .scaleY = 46341,
                       .rotateSkew0 = -46341,
                       .rotateSkew1 = 46341,
                       .translateX = 5,
                       .translateY = 5},
         Terms{256, 256, 256, 1}},
        {"widest fields",
         FMatrixFields{.hasScale = true,
                       .hasRotate = true,
                       .scaleX = big,
                       .scaleY = -big,
                       .rotateSkew0 = -big,
                       .rotateSkew1 = big,
                       .translateX = big,
                       .translateY = -big},
         Terms{16383, -16383, 16383, -16383}},
    };
    for (const Case& c : cases) {
        // The records path builds an FMatrix from the same fields and a multiply-only colour
        // transform from the same terms.
        const std::optional<FMatrix> matrix =
            c.matrix ? std::optional<FMatrix>(FMatrix(*c.matrix)) : std::nullopt;
        const std::optional<FCXFormWAlpha> color =
            c.multiply ? std::optional<FCXFormWAlpha>(FCXFormWAlpha::multiply(*c.multiply)) : std::nullopt;
        for (const unsigned lead : {0u, 3u}) {
            const Bytes fromRecords = written([&](FSWFStream& s) {
                s.writeBits(5, lead);
                FCTPlaceObject2::writeMove(s, 9, matrix ? &*matrix : nullptr, color ? &*color : nullptr);
            });
            const Bytes fromIntegers = written([&](FSWFStream& s) {
                s.writeBits(5, lead);
                // This overload takes the raw field and term pointers, so the integers are written
                // without making records. The bytes must match the records path at both leads.
                FCTPlaceObject2::writeMove(s, 9, c.matrix ? &*c.matrix : nullptr,
                                           c.multiply ? &*c.multiply : nullptr);
            });
            EXPECT_EQ(hexOf(fromIntegers), hexOf(fromRecords)) << c.what << ", after " << lead << " bits";
        }
    }

    // Each entry has one field past its width: a scale of 1 << 30, a translation of -(1 << 30) -
    // 1, or a colour term of 16384, which is one beyond 16383.
    const struct {
        const char* what;
        FMatrixFields matrix;
        Terms multiply;
        const char* message;
    } tooWide[] = {
        {"scale",
         {.hasScale = true, .scaleX = 1 << 30, .scaleY = 1},
         {256, 256, 256, 256},
         "matrix scale 1073741824"},
        {"translation",
         {.translateY = -(1 << 30) - 1},
         {256, 256, 256, 256},
         "matrix translation -1073741825"},
        {"colour term", {}, {256, 16384, 256, 256}, "colour transform term 16384"},
    };
    for (const auto& c : tooWide) {
        FSWFStream out;
        // Two bytes are written first, so the check below can tell whether writeMove added
        // anything before it threw.
        out.writeU16(1);
        try {
            FCTPlaceObject2::writeMove(out, 1, &c.matrix, &c.multiply);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const OverflowError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        }
        // The size must still be 2, because the overflow is found before any byte of the tag
        // reaches the stream.
        EXPECT_EQ(out.byteSize(), 2u) << c.what << ": nothing written";
    }
}

TEST(SpriteTest, Sprites)
{
    const std::vector<GoldenCase> cases = {
        {"one shown frame: frame count 1 and an End tag inside the body",
         [] {
             FDTSprite sprite;
             sprite.addObject(std::make_unique<FCTShowFrame>());
             return bytesOf(sprite);
         },
         hex("C8 09 01 00 01 00 40 00 00 00")},
        {"a placement and two frames",
         [] {
             FDTSprite sprite;
             // Two ShowFrame tags make the frame count 2. The RemoveObject2 tag before them adds
             // no frame.
             sprite.addObject(std::make_unique<FCTRemoveObject2>(1));
             sprite.addObject(std::make_unique<FCTShowFrame>());
             sprite.addObject(std::make_unique<FCTShowFrame>());
             return bytesOf(sprite);
         },
         hex("CE 09 01 00 02 00 02 07 01 00 40 00 40 00 00 00")},
    };
    expectGolden(cases);
}

class CharacterIdTest : public FlashTest {};

TEST_F(CharacterIdTest, FollowConstructionAndRestartOnlyWithANewMovie)
{
    // Ids are taken in order when a definition is constructed, and adding it to the movie does not
    // change them.
    FObjCollection movie;
    auto a = std::make_unique<FDTSprite>();
    auto b = std::make_unique<FDTSprite>();
    EXPECT_EQ(a->characterId(), 1);
    EXPECT_EQ(b->characterId(), 2);
    movie.addObject(std::move(a));
    movie.addObject(std::move(b));
    movie.addObject(std::make_unique<FCTShowFrame>());
    // Only the ShowFrame counts; the two sprites are definitions, not frames.
    EXPECT_EQ(movie.frameCount(), 1u);
    movie.movieBytes(100, 100, 12);
    // The temporary sprite still consumes id 3, so the counter has moved past it before the reset.
    EXPECT_EQ(FDTSprite().characterId(), 3) << "writing a movie leaves the ids alone";
    FObjCollection::resetCharacterIds();
    EXPECT_EQ(FDTSprite().characterId(), 1) << "the first definition of the next movie";
}

} // namespace
