// Values too large for their fields stop the export with an error naming what overflowed, instead
// of being cut to their low bits.
#include "FlashTestSupport.h"

#include "flash/FActions.h"
#include "flash/FButtons.h"
#include "flash/FControlTags.h"
#include "flash/FDTShapes.h"
#include "flash/FErrors.h"
#include "flash/FFont.h"
#include "flash/FSprite.h"
#include "flash/FText.h"

#include <gmock/gmock.h>

#include <type_traits>

namespace {

using namespace flashtest;
using namespace flash;

// These asserts pin the standard bases: OverflowError derives from std::logic_error and WriteError
// from std::runtime_error, so a handler for either standard type also catches them.
static_assert(std::is_base_of_v<std::logic_error, OverflowError>);
static_assert(std::is_base_of_v<std::runtime_error, WriteError>);

class OverflowTest : public FlashTest {};

TEST_F(OverflowTest, ValuesThatDoNotFitTheirFields)
{
    // description labels a failing case, run must throw, and message is a substring that the error
    // text has to contain.
    struct Case {
        const char* description;
        std::function<void()> run;
        const char* message;
    };
    const Case cases[] = {
        {"colour transform term",
         [] {
             // 16384 is one past 16383, which TheLargestValuesThatFitAreWritten shows is the
             // largest term that fits.
             FCXFormWAlpha::multiply({16384, 256, 256, 256});
         },
         "colour transform term 16384"},
        {"negative colour transform term",
         [] {
             // -20000 is below -16383, the most negative term the boundary test writes, so the add
             // path rejects it just as multiply rejects 16384.
             FCXFormWAlpha::add({0, -20000, 0, 0});
         },
         "colour transform term -20000"},
        {"rectangle coordinate", [] { FRect(0, 0, 1 << 30, 0); }, "rectangle coordinate 1073741824"},
        {"matrix translation", [] { FMatrix::translation(-(1 << 30) - 5, 0); },
         "matrix translation -1073741829"},
        {"move", [] { FShapeRecChange::moveTo(0, 1 << 30); }, "move 1073741824"},
        {"Push of a string beyond the 16-bit length",
         [] {
             // The expected length is 65536, two more than the 65534 characters, so the check
             // counts more than the bare text and fails even though the string alone is under
             // 65536.
             FCTDoAction a;
             a.addAction(std::make_unique<FActionPush>(FString(std::string(65534, 'x'))));
             // The error is expected by the time bytesOf writes the tag.
             bytesOf(a);
         },
         "Push length 65536"},
        {"GetURL length",
         [] {
             // Only the URL is long. With the empty target, the expected length 65536 is again
             // above the count of characters given.
             written([](FSWFStream& s) {
                 FActionGetURL(FString(std::string(65534, 'x')), FString()).writeTo(s);
             });
         },
         "GetURL length 65536"},
        {"SetTarget length",
         [] {
             // 65535 characters lead to the expected 65536, one more than the text.
             written([](FSWFStream& s) { FActionSetTarget(FString(std::string(65535, 'x'))).writeTo(s); });
         },
         "SetTarget length 65536"},
        {"jump offset", [] { FActionJump(40000); }, "Jump branch offset 40000"},
        {"if offset", [] { FActionIf(-40000); }, "If branch offset -40000"},
        {"text height", [] { FTextChangeRecord(FTextStyle{.fontId = 1, .textHeight = 70000}); },
         "text height 70000"},
        {"text offset", [] { FTextChangeRecord(FTextStyle{.xOffset = 40000}); }, "text x offset 40000"},
        {"glyph advance in a text", [] { FTextGlyphRecord().addEntry(0, 32768); }, "glyph advance 32768"},
        {"glyph index", [] { FTextGlyphRecord().addEntry(65536, 0); }, "glyph index 65536"},
        {"font name", [] { FDTDefineFont2(std::string(256, 'n'), FFontEncoding::Ansi, {}); },
         "font name length 256"},
        {"glyph code beyond the one-byte code table",
         [] { FDTDefineFont2("f", FFontEncoding::Ansi, {}).addGlyph(FShape(), 256, 0); },
         "glyph character code 256"},
        {"glyph advance in a font",
         [] { FDTDefineFont2("f", FFontEncoding::Ansi, {}).addGlyph(FShape(), 'a', -40000); },
         "glyph advance -40000"},
        {"line width", [] { FLineStyle(70000, FColor()); }, "line width 70000"},
        {"edit text font height",
         [] {
             FDTDefineEditText::Fields f;
             f.fontHeight = 70000;
             FDTDefineEditText(FRect(0, 0, 0, 0), f);
         },
         "edit text font height 70000"},
        {"gradient of nine stops",
         [] {
             // Nine stops are added with ratios 0 to 8, and the error names count 9 when the
             // gradient is written.
             FGradient g;
             for (int i = 0; i < 9; ++i)
                 g.addRecord(std::make_unique<FGradRecord>(static_cast<std::uint8_t>(i), FColor()));
             written([&](FSWFStream& s) { g.writeTo(s); });
         },
         "gradient record count 9"},
        {"fill styles beyond the 4-bit index width",
         [] {
             FDTDefineShape3 shape(FRect(0, 0, 0, 0));
             // 32768 solid fills are added, and the count must be rejected no later than
             // finishStyleArrays.
             for (int i = 0; i < 32768; ++i)
                 shape.addSolidFillStyle(FColor());
             shape.finishStyleArrays();
         },
         "fill style count 32768"},
        {"sprite frame count",
         [] {
             FDTSprite sprite;
             // 65536 ShowFrame tags give 65536 frames, one past the largest 16-bit count of 65535.
             // The error surfaces when the sprite is written.
             for (int i = 0; i < 65536; ++i)
                 sprite.addObject(std::make_unique<FCTShowFrame>());
             bytesOf(sprite);
         },
         "sprite frame count 65536"},
        {"movie frame count",
         [] {
             FObjCollection movie;
             // The movie counts its frames the same way, and movieBytes is where the count is
             // written and checked.
             for (int i = 0; i < 65536; ++i)
                 movie.addObject(std::make_unique<FCTShowFrame>());
             movie.movieBytes(100, 100, 12);
         },
         "movie frame count 65536"},
        {"negative stage", [] { FObjCollection().movieBytes(-1, 100, 12); }, "stage width -1"},
        {"stage beyond 31-bit fields", [] { FObjCollection().movieBytes(100, 1 << 30, 12); },
         "stage size 1073741824"},
        {"frame rate", [] { FObjCollection().movieBytes(100, 100, 256); }, "frame rate 256"},
        {"button records beyond the 16-bit action offset",
         [] {
             FDTDefineButton2 button(false);
             // 10000 records at 7 bytes each is 70000 bytes, past 65535, so the offset to the
             // action condition written after them cannot fit.
             for (int i = 0; i < 10000; ++i) // 7 bytes each
                 button.addButtonRecord(std::make_unique<FButtonRecord2>(false, false, false, true, 1, 1,
                                                                         FMatrix(), std::nullopt));
             auto c = std::make_unique<FActionCondition>();
             c->addAction(std::make_unique<FActionStop>());
             button.addActionCondition(std::move(c));
             bytesOf(button);
         },
         "button action offset"},
        {"button condition beyond the 16-bit size",
         [] {
             FDTDefineButton2 button(false);
             // Each of the two conditions holds two pushes of 40000 characters, so one condition
             // alone exceeds 80000 bytes and its size cannot fit.
             for (int n = 0; n < 2; ++n) {
                 auto c = std::make_unique<FActionCondition>();
                 c->addAction(std::make_unique<FActionPush>(FString(std::string(40000, 'x'))));
                 c->addAction(std::make_unique<FActionPush>(FString(std::string(40000, 'x'))));
                 button.addActionCondition(std::move(c));
             }
             bytesOf(button);
         },
         "button condition size"},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            // Reached only when run returns normally. An exception of another type escapes the try
            // and fails the test.
            ADD_FAILURE() << c.description << ": no error";
        } catch (const OverflowError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message)) << c.description;
        }
        // Several cases construct definitions that take ids from the shared counter, even when
        // they then throw. Resetting makes every case start from the same counter.
        FObjCollection::resetCharacterIds();
    }
}

TEST_F(OverflowTest, AMovieOfMoreThan65535CharacterIds)
{
    // The loop asserts that the counter starts at 1 and uses up ids 1 through 65535. The sprite
    // constructed next would need 65536, so its constructor throws.
    for (int i = 1; i <= 65535; ++i)
        ASSERT_EQ(FObjCollection::nextCharacterId(), i);
    try {
        FDTSprite sprite;
        ADD_FAILURE() << "no error";
    } catch (const OverflowError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("more than 65535 character ids"));
    }
}

TEST_F(OverflowTest, TheLargestValuesThatFitAreWritten)
{
    // Boundary values: each is either one step inside the value the matching case above rejects,
    // or a limit of the signed or unsigned 16-bit range.
    EXPECT_NO_THROW(FCXFormWAlpha::multiplyAndAdd({16383, -16383, 0, 0}, {0, 0, 0, 0}));
    EXPECT_NO_THROW(FRect(-(1 << 30) + 1, 0, (1 << 30) - 1, 0));
    EXPECT_NO_THROW(FActionJump(-32768));
    EXPECT_NO_THROW(FTextGlyphRecord().addEntry(65535, -32768));
    FObjCollection movie;
    // A width of (1 << 30) - 1 and a height of 0 both fit, and 255 is the largest frame rate, one
    // below the rejected 256.
    EXPECT_NO_THROW(movie.movieBytes((1 << 30) - 1, 0, 255));
}

} // namespace
