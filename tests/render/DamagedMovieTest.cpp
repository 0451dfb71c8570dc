// Damaged and hostile movies end in a clear message or a warning, never a crash, and in bounded
// time: cut short anywhere, lengths that lie, counts far beyond the bytes, sprites nested without
// end, scripts that loop for ever.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace {

using namespace rendertest;

// A sprite of one frame that places the sprite `placed` at depth 1.
Bytes spritePlacing(std::uint16_t id, std::uint16_t placed)
{
    Bytes body = u16(id);
    append(body, u16(1));
    Bytes place{0x02}; // PlaceObject2 with a character
    append(place, u16(1));
    append(place, u16(placed));
    append(body, tag(26, place));
    append(body, showFrame());
    append(body, {0, 0});
    return tag(39, body);
}

Bytes selfPlacingSprite()
{
    Bytes tags = spritePlacing(1, 1);
    Bytes place{0x02};
    append(place, u16(1));
    append(place, u16(1));
    append(tags, tag(26, place));
    append(tags, showFrame());
    return movie(tags);
}

TEST(DamagedMovie, NotAMovieIsAClearError)
{
    const struct {
        const char* what;
        Bytes file;
        const char* message;
    } cases[] = {
        {"empty", {}, "too short"},
        {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}, "no FWS or CWS signature"},
        {"a header cut short", {'F', 'W', 'S', 4, 20, 0, 0, 0, 0x68}, "header is cut short"},
        {"compressed nonsense", {'C', 'W', 'S', 6, 100, 0, 0, 0, 1, 2, 3, 4, 5}, "damaged"},
    };
    for (const auto& c : cases) {
        const Played played(c.file);
        EXPECT_NE(played.error.find(c.message), std::string::npos) << c.what << ": " << played.error;
    }
}

TEST(DamagedMovie, EveryCutOfAMovieReadsWithoutFailing)
{
    // Signature, length, stage, rate and frame count: what must be there to play anything.
    constexpr std::size_t kHeaderBytes = 20;
    const Bytes whole = selfPlacingSprite();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Played played(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)), 3);
        EXPECT_EQ(played.movie != nullptr, n >= kHeaderBytes) << n << " bytes: " << played.error;
        if (played.movie)
            played.picture(20, 20);
    }
}

TEST(DamagedMovie, WarnsOfWhatItCannotRead)
{
    Bytes lying = tag(2, {1, 0});
    lying[0] = 0x3F; // a long header whose length runs past the end
    lying.insert(lying.begin() + 2, {0xFF, 0xFF, 0xFF, 0x7F});
    Bytes hugeCount = u16(1);
    append(hugeCount, {0x68, 0, 0x0F, 0xA0, 0, 0x03, 0xE8, 0}); // bounds
    append(hugeCount, {0xFF, 0xFF, 0xFF});                      // 65535 fill styles, none there
    const struct {
        const char* what;
        Bytes tags;
        const char* warning;
    } cases[] = {
        {"a tag longer than the file", lying, "claims"},
        {"a shape of 65535 fill styles", tag(32, hugeCount), "cut short"},
        {"a tag this renderer does not know", tag(60, {1, 0, 0, 0}), "tag 60 is not drawn"},
        {"a placement of nothing defined", tag(26, {0x02, 1, 0, 9, 0}), "never defined"},
        {"a bitmap that is no JPEG",
         [] {
             Bytes t = tag(21, {1, 0, 0xFF, 0xD8, 0xFF, 0x00});
             Bytes shape = u16(2);
             append(shape, {0x68, 0, 0x0F, 0xA0, 0, 0x03, 0xE8, 0});
             append(shape, {1, 0x41, 1, 0, 0}); // one clipped bitmap fill of bitmap 1, identity matrix
             append(shape, {0, 0x10, 0x00});    // no lines; 1 fill bit, 0 line bits; no edges
             append(t, tag(32, shape));
             append(t, tag(26, {0x02, 1, 0, 2, 0}));
             return t;
         }(),
         "cannot be decoded"},
    };
    for (const auto& c : cases) {
        Bytes tags = c.tags;
        append(tags, showFrame());
        const Played played(movie(tags));
        ASSERT_TRUE(played.error.empty()) << c.what << ": " << played.error;
        played.picture(20, 20);
        EXPECT_TRUE(played.warned(c.warning)) << c.what;
    }
}

TEST(DamagedMovie, SpritesNestedWithoutEndStopAtTheLimit)
{
    // A sprite that places itself: each level would make the next for ever.
    const Played placed(selfPlacingSprite(), 3);
    ASSERT_TRUE(placed.error.empty());
    placed.picture(20, 20);
    EXPECT_TRUE(placed.warned("nested deeper than 64"));

    // Sprite definitions inside one another, 500 deep.
    Bytes inner;
    for (int level = 0; level < 500; ++level) {
        Bytes body = u16(static_cast<unsigned>(level + 1));
        append(body, u16(1));
        append(body, inner);
        append(body, showFrame());
        append(body, {0, 0});
        inner = tag(39, body);
    }
    append(inner, showFrame());
    const Played defined(movie(inner));
    ASSERT_TRUE(defined.error.empty());
    EXPECT_TRUE(defined.warned("deeper than 64 levels are not read"));
}

TEST(DamagedMovie, AnEndlessScriptStopsAtTheBudgetAndTheMovieGoesOn)
{
    // A jump onto itself, for ever, in every frame of a two-frame movie.
    const Bytes loop = actions({withOffset(0x99, -5)});
    Bytes tags = doAction(loop);
    append(tags, showFrame());
    append(tags, showFrame());
    const Played played(movie(tags, 2), 3);
    ASSERT_TRUE(played.error.empty());
    EXPECT_EQ(played.player->framesShown(), 3u);
    EXPECT_TRUE(played.warned("ran more than 1000000 steps"));
}

} // namespace
