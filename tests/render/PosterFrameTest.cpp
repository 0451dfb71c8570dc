// The poster's frame: the first of the opening seconds where most is on screen, past fades and
// entrances, the earliest of frames that are nearly as full, frame 1 when nothing is ever drawn,
// and nothing after the search's seconds.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

#include "flash/FControlTags.h"
#include "flash/FDTShapes.h"
#include "flash/FObjCollection.h"
#include "render/PosterFrame.h"

#include <map>

namespace {

using namespace rendertest;

// What one frame shows: a black square of `side` pixels at the stage's corner (none when 0), with
// its alpha multiplied by `alpha` / 256.
struct FrameShows {
    int side = 0;
    int alpha = 256;
};

// A movie of the 100 x 100 stage at 10 frames per second whose frames show `frames` in turn.
Bytes movieOf(const std::vector<FrameShows>& frames)
{
    flash::FObjCollection::resetCharacterIds();
    flash::FObjCollection movie;
    std::map<int, std::uint16_t> squares;
    for (const FrameShows& f : frames) {
        if (f.side == 0 || squares.count(f.side))
            continue;
        const int side = f.side * 20;
        auto shape = std::make_unique<flash::FDTDefineShape3>(flash::FRect(0, 0, side, side));
        const std::uint32_t fill = shape->addSolidFillStyle(flash::FColor(0, 0, 0, 255));
        shape->finishStyleArrays();
        shape->addShapeRecord(flash::FShapeRecChange::moveTo(0, 0, {.fill0 = std::nullopt, .fill1 = fill}));
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(side, 0));
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(0, side));
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(-side, 0));
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(0, -side));
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
        squares[f.side] = shape->characterId();
        movie.addObject(std::move(shape));
    }
    bool placed = false;
    for (const FrameShows& f : frames) {
        if (placed)
            movie.addObject(flash::FCTRemoveObject2(1));
        placed = f.side != 0;
        if (placed)
            movie.addObject(
                flash::FCTPlaceObject2::place(1, squares[f.side], flash::FMatrix::translation(0, 0),
                                              flash::FCXFormWAlpha::multiply({256, 256, 256, f.alpha})));
        movie.addObject(flash::FCTShowFrame());
    }
    Bytes bytes = movie.movieBytes(2000, 2000, 10);
    flash::FObjCollection::resetCharacterIds();
    return bytes;
}

TEST(PosterFrame, IsTheFirstFrameWhereMostIsOnScreen)
{
    const std::vector<FrameShows> blank(101, FrameShows{});
    std::vector<FrameShows> tooLate = blank;
    tooLate.push_back({50});
    const struct {
        const char* what;
        std::vector<FrameShows> frames;
        std::uint64_t poster;
    } cases[] = {
        {"a fade-in, then the square stays, then it goes",
         {{}, {50, 64}, {50, 128}, {50}, {50}, {50}, {}},
         4},
        {"the largest of growing and shrinking squares", {{10}, {30}, {60}, {40}, {20}}, 3},
        {"a square 3 % larger later is chosen", {{}, {70}, {}, {71}}, 4},
        {"a frame 2 % fainter first counts as full", {{50, 251}, {50}, {50}}, 1},
        {"a frame 6 % fainter first does not", {{50, 240}, {50}, {50}}, 2},
        {"nothing drawn: frame 1", {{}, {}, {}}, 1},
        {"a square after the search's 10 seconds is not seen", tooLate, 1},
    };
    for (const auto& c : cases) {
        const Played played(movieOf(c.frames));
        ASSERT_TRUE(played.error.empty()) << c.what << ": " << played.error;
        EXPECT_EQ(render::choosePosterFrame(*played.movie), c.poster) << c.what;
    }
}

} // namespace
