// Buttons under a pointer: which button a point hits (its hit-state shapes, filled even-odd, through
// the matrices of the objects it sits in, the topmost first), and what a click does to it: the
// states it shows and the actions it runs on each transition, as a player does.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

#include "flash/FButtons.h"
#include "flash/FControlTags.h"
#include "flash/FDTShapes.h"
#include "flash/FObjCollection.h"
#include "flash/FSWFStream.h"
#include "flash/FSprite.h"
#include "render/HitTest.h"

namespace {

using namespace rendertest;

// An action list written as it is given (the writer has no class for every action).
class RawActions : public flash::FActionRecord {
public:
    explicit RawActions(Bytes bytes) : bytes_(std::move(bytes)) {}
    void writeTo(flash::FSWFStream& out) const override
    {
        for (const std::uint8_t b : bytes_)
            out.writeU8(b);
    }

private:
    Bytes bytes_;
};

Bytes traceText(const std::string& text)
{
    Bytes out = push(text);
    out.push_back(0x26);
    return out;
}

Bytes gotoLabel(const std::string& label)
{
    Bytes out{0x8C};
    append(out, u16(static_cast<unsigned>(label.size() + 1)));
    out.insert(out.end(), label.begin(), label.end());
    out.push_back(0);
    return out;
}

// A square of `side` twips at the origin in `color`; with `hole`, a square of that side at its
// centre drawn with the same fill, which even-odd filling leaves empty.
std::unique_ptr<flash::FDTDefineShape3> square(int side, flash::FColor color, int hole = 0)
{
    auto shape = std::make_unique<flash::FDTDefineShape3>(flash::FRect(0, 0, side, side));
    const std::uint32_t fill = shape->addSolidFillStyle(color);
    shape->finishStyleArrays();
    const auto outline = [&shape, fill](int x, int y, int s) {
        shape->addShapeRecord(flash::FShapeRecChange::moveTo(x, y, {.fill0 = std::nullopt, .fill1 = fill}));
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(s, 0));
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(0, s));
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(-s, 0));
        shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(0, -s));
    };
    outline(0, 0, side);
    if (hole > 0)
        outline((side - hole) / 2, (side - hole) / 2, hole);
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
    return shape;
}

// A DefineButton2 whose states show `up`, `over` and `down` and whose hit area is `hit`, with one
// action list per transition bit given.
struct ButtonParts {
    std::uint16_t up = 0, over = 0, down = 0, hit = 0;
    std::vector<std::pair<int, Bytes>> actions; // the writer's transition type (1 to 9), the actions
};

std::unique_ptr<flash::FDTDefineButton2> button(const ButtonParts& parts)
{
    auto b = std::make_unique<flash::FDTDefineButton2>(false);
    const auto record = [&b](bool hit, bool down, bool over, bool up, std::uint16_t id) {
        b->addButtonRecord(std::make_unique<flash::FButtonRecord2>(hit, down, over, up, id, 1,
                                                                   flash::FMatrix(), std::nullopt));
    };
    record(false, false, false, true, parts.up);
    record(false, false, true, false, parts.over);
    record(false, true, false, false, parts.down);
    record(true, false, false, false, parts.hit);
    for (const auto& [type, list] : parts.actions) {
        auto condition = std::make_unique<flash::FActionCondition>();
        condition->addCondition(type);
        condition->addAction(std::make_unique<RawActions>(list));
        b->addActionCondition(std::move(condition));
    }
    return b;
}

constexpr int kRelease = 6, kPress = 7, kRollOut = 8, kRollOver = 9;

// Stage twips of a 100 x 100 pixel stage.
render::Point at(double x, double y)
{
    return {x, y};
}

// Depth 1: a ring button (a square of 800 twips at (100, 100) with a hole of 200 in its middle).
// Depth 2: a square button of 400 at (700, 700), over the ring's corner. Depth 3: a sprite scaled
// twice across at (0, 1200) holding the square button at (400, 0). Depth 4: the ring button again at
// (1500, 0), scaled to nothing.
Bytes hitTestMovie()
{
    flash::FObjCollection::resetCharacterIds();
    flash::FObjCollection movie;
    auto ring = square(800, flash::FColor(200, 0, 0, 255), 200);
    auto small = square(400, flash::FColor(0, 0, 200, 255));
    const std::uint16_t ringId = ring->characterId(), smallId = small->characterId();
    movie.addObject(std::move(ring));
    movie.addObject(std::move(small));
    auto ringButton = button({ringId, ringId, ringId, ringId, {}});
    auto smallButton = button({smallId, smallId, smallId, smallId, {}});
    const std::uint16_t ringButtonId = ringButton->characterId(), smallButtonId = smallButton->characterId();
    movie.addObject(std::move(ringButton));
    movie.addObject(std::move(smallButton));
    auto sprite = std::make_unique<flash::FDTSprite>();
    sprite->addObject(flash::FCTPlaceObject2::place(1, smallButtonId, flash::FMatrix::translation(400, 0)));
    sprite->addObject(flash::FCTShowFrame());
    const std::uint16_t spriteId = sprite->characterId();
    movie.addObject(std::move(sprite));
    movie.addObject(flash::FCTPlaceObject2::place(1, ringButtonId, flash::FMatrix::translation(100, 100)));
    movie.addObject(flash::FCTPlaceObject2::place(2, smallButtonId, flash::FMatrix::translation(700, 700)));
    movie.addObject(
        flash::FCTPlaceObject2::place(3, spriteId, flash::FMatrix::scaled(2 << 16, 1 << 16, 0, 1200)));
    movie.addObject(flash::FCTPlaceObject2::place(4, ringButtonId, flash::FMatrix::scaled(0, 0, 1500, 0)));
    movie.addObject(flash::FCTShowFrame());
    Bytes bytes = movie.movieBytes(2000, 2000, 10);
    flash::FObjCollection::resetCharacterIds();
    return bytes;
}

TEST(ButtonClick, TheTopmostButtonWhoseHitAreaCoversThePointIsHit)
{
    Played played(hitTestMovie());
    ASSERT_TRUE(played.error.empty()) << played.error;
    render::Clip& root = played.player->rootClip();
    render::Clip* const ring = root.children.at(1).clip.get();
    render::Clip* const small = root.children.at(2).clip.get();
    render::Clip* const nested = root.children.at(3).clip->children.at(1).clip.get();
    ASSERT_TRUE(ring && small && nested);
    const struct {
        const char* what;
        render::Point point;
        render::Clip* hit;
    } cases[] = {
        {"inside the ring", at(200, 200), ring},
        {"the ring's hole (even-odd)", at(500, 500), nullptr},
        {"outside every button", at(1500, 300), nullptr},
        {"where two overlap: the one above", at(800, 800), small},
        {"just off the square's far corner", at(1150, 1150), nullptr},
        {"in the sprite, through its scale", at(1000, 1500), nested},
        {"where the sprite's button would be unscaled", at(700, 1300), nullptr},
        {"where a button scaled to nothing stands", at(1500, 0), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render::buttonAt(*played.movie, root, c.point), c.hit) << c.what;
}

// A movie that stops on frame 1, showing a button of 1000 twips at (500, 500): red when up, green
// under the pointer, blue while pressed; its actions trace the transitions, and its release goes to
// the frame labelled "next", where the button stays and a text (the same square, black) shows
// above it at (0, 0).
Bytes menuMovie(bool releaseLeaves)
{
    flash::FObjCollection::resetCharacterIds();
    flash::FObjCollection movie;
    std::uint16_t ids[4];
    const flash::FColor colors[4] = {flash::FColor(255, 0, 0, 255), flash::FColor(0, 255, 0, 255),
                                     flash::FColor(0, 0, 255, 255), flash::FColor(0, 0, 0, 255)};
    for (int i = 0; i < 4; ++i) {
        auto s = square(1000, colors[i]);
        ids[i] = s->characterId();
        movie.addObject(std::move(s));
    }
    Bytes release = traceText("release");
    append(release, gotoLabel("next"));
    auto b = button({ids[0],
                     ids[1],
                     ids[2],
                     ids[0],
                     {{kRollOver, traceText("over")},
                      {kPress, traceText("press")},
                      {kRelease, release},
                      {kRollOut, traceText("out")}}});
    const std::uint16_t buttonId = b->characterId();
    movie.addObject(std::move(b));
    movie.addObject(flash::FCTPlaceObject2::place(1, buttonId, flash::FMatrix::translation(500, 500)));
    auto stop = std::make_unique<flash::FCTDoAction>();
    stop->addAction(std::make_unique<flash::FActionStop>());
    movie.addObject(std::move(stop));
    movie.addObject(flash::FCTShowFrame());
    movie.addObject(flash::FCTFrameLabel("next"));
    if (releaseLeaves)
        movie.addObject(flash::FCTRemoveObject2(1));
    movie.addObject(flash::FCTPlaceObject2::place(2, ids[3]));
    auto stopAgain = std::make_unique<flash::FCTDoAction>();
    stopAgain->addAction(std::make_unique<flash::FActionStop>());
    movie.addObject(std::move(stopAgain));
    movie.addObject(flash::FCTShowFrame());
    Bytes bytes = movie.movieBytes(2000, 2000, 10);
    flash::FObjCollection::resetCharacterIds();
    return bytes;
}

constexpr std::array<int, 3> kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

TEST(ButtonClick, AClickShowsTheStatesAndRunsTheActionsOfEachTransition)
{
    Played played(menuMovie(false), 1);
    ASSERT_TRUE(played.error.empty()) << played.error;
    render::Player& player = *played.player;
    EXPECT_EQ(rgbAt(played.picture(), 50, 50), kRed) << "up before the pointer comes";

    player.movePointer(at(1000, 1000));
    EXPECT_EQ(played.traces, (std::vector<std::string>{"over"}));
    EXPECT_EQ(rgbAt(played.picture(), 50, 50), kGreen) << "over under the pointer";
    player.pressPointer();
    EXPECT_EQ(rgbAt(played.picture(), 50, 50), kBlue) << "down while pressed";
    EXPECT_EQ(played.player->root().frame, 0u) << "nothing happens before the release";
    player.releasePointer();
    EXPECT_EQ(played.traces, (std::vector<std::string>{"over", "press", "release"}));
    EXPECT_EQ(played.player->root().frame, 1u) << "the release went to the frame labelled next";
    const render::Picture after = played.picture();
    EXPECT_EQ(rgbAt(after, 50, 50), kGreen) << "the pointer stays: the button shows its over state";
    EXPECT_EQ(rgbAt(after, 20, 20), kBlack) << "the next frame's text";

    // Frames go on under a pointer that stays: no new transition.
    player.advance();
    EXPECT_EQ(played.traces.size(), 3u);
    // Moving off the button rolls out; a click where no button is does nothing.
    player.click(at(100, 1900));
    EXPECT_EQ(played.traces, (std::vector<std::string>{"over", "press", "release", "out"}));
    EXPECT_EQ(rgbAt(played.picture(), 50, 50), kRed);
}

TEST(ButtonClick, AButtonTakenAwayByItsReleaseLeavesThePointerOverNothing)
{
    Played played(menuMovie(true), 1);
    ASSERT_TRUE(played.error.empty()) << played.error;
    played.player->click(at(1000, 1000));
    EXPECT_EQ(played.traces, (std::vector<std::string>{"over", "press", "release"}));
    EXPECT_EQ(played.player->root().frame, 1u);
    EXPECT_EQ(played.player->root().children.count(1), 0u);
    // Moving away from a button that is gone runs no roll-out.
    played.player->click(at(100, 1900));
    EXPECT_EQ(played.traces.size(), 3u);
}

TEST(ButtonClick, ADefineButtonRunsItsActionsOnRelease)
{
    // DefineButton (version 1): a square of 2000 twips in every state, actions tracing "clicked".
    flash::FObjCollection::resetCharacterIds();
    flash::FSWFStream shape;
    const auto square2000 = square(2000, flash::FColor(0, 0, 0, 255));
    square2000->writeTo(shape); // the whole tag
    Bytes tags = shape.toBytes();
    flash::FObjCollection::resetCharacterIds();
    Bytes b = u16(square2000->characterId() + 1u);
    append(b, {0x0F});
    append(b, u16(square2000->characterId()));
    append(b, u16(1));
    b.push_back(0); // identity matrix
    b.push_back(0); // the end of the records
    append(b, actions({traceText("clicked")}));
    append(tags, tag(7, b));
    Bytes place{0x02, 0x01, 0x00};
    append(place, u16(square2000->characterId() + 1u));
    append(tags, tag(26, place));
    append(tags, showFrame());
    Played played(movie(tags), 1);
    ASSERT_TRUE(played.error.empty()) << played.error;
    played.player->movePointer(at(1000, 1000));
    played.player->pressPointer();
    EXPECT_TRUE(played.traces.empty());
    played.player->releasePointer();
    EXPECT_EQ(played.traces, (std::vector<std::string>{"clicked"}));
}

} // namespace
