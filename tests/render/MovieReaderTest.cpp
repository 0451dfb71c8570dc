// The renderer reads movies made by our SWF writer and draws what they place: shapes at their
// depths with their matrices and color transforms, compressed movies like plain ones.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

#include "flash/FControlTags.h"
#include "flash/FDTShapes.h"
#include "flash/FObjCollection.h"

#include <zlib.h>

namespace {

using namespace rendertest;

// A square of `side` twips at the origin, filled with `color`.
std::unique_ptr<flash::FDTDefineShape3> square(int side, flash::FColor color)
{
    auto shape = std::make_unique<flash::FDTDefineShape3>(flash::FRect(0, 0, side, side));
    const std::uint32_t fill = shape->addSolidFillStyle(color);
    shape->finishStyleArrays();
    shape->addShapeRecord(flash::FShapeRecChange::moveTo(0, 0, {.fill0 = std::nullopt, .fill1 = fill}));
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(side, 0));
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(0, side));
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(-side, 0));
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEdgeStraight>(0, -side));
    shape->addShapeRecord(std::make_unique<flash::FShapeRecEnd>());
    return shape;
}

// A red square of 40 pixels at (10, 10) under a blue one of 20 at (40, 40) drawn half see-through.
Bytes twoSquares()
{
    flash::FObjCollection::resetCharacterIds();
    flash::FObjCollection movie;
    auto red = square(800, flash::FColor(255, 0, 0, 255));
    auto blue = square(400, flash::FColor(0, 0, 255, 255));
    const std::uint16_t redId = red->characterId(), blueId = blue->characterId();
    movie.addObject(std::move(red));
    movie.addObject(std::move(blue));
    movie.addObject(flash::FCTPlaceObject2::place(2, redId, flash::FMatrix::translation(200, 200)));
    movie.addObject(flash::FCTPlaceObject2::place(3, blueId, flash::FMatrix::translation(800, 800),
                                                  flash::FCXFormWAlpha::multiply({256, 256, 256, 128})));
    movie.addObject(flash::FCTShowFrame());
    Bytes bytes = movie.movieBytes(2000, 2000, 10);
    flash::FObjCollection::resetCharacterIds();
    return bytes;
}

TEST(MovieReader, DrawsShapesAtTheirDepthsWithTheirTransforms)
{
    const Played played(twoSquares());
    ASSERT_TRUE(played.error.empty()) << played.error;
    EXPECT_TRUE(played.warnings.list().empty());
    const render::Picture p = played.picture();
    EXPECT_EQ(rgbAt(p, 5, 5), (std::array<int, 3>{255, 255, 255})) << "background";
    EXPECT_EQ(rgbAt(p, 20, 20), (std::array<int, 3>{255, 0, 0})) << "red square";
    // Half blue over red, blended in sRGB: (255 * 127 + 0 * 128) / 255 and so on.
    const std::array<int, 3> mixed = rgbAt(p, 45, 45);
    EXPECT_NEAR(mixed[0], 127, 2);
    EXPECT_NEAR(mixed[2], 128, 2);
    // Half blue over the white background.
    const std::array<int, 3> light = rgbAt(p, 55, 55);
    EXPECT_NEAR(light[0], 127, 2);
    EXPECT_EQ(light[2], 255);
    EXPECT_EQ(rgbAt(p, 70, 70), (std::array<int, 3>{255, 255, 255})) << "past both squares";
}

TEST(MovieReader, ReadsACompressedMovieAsThePlainOne)
{
    const Bytes plain = twoSquares();
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size() - 8));
    Bytes packed(packedSize);
    ASSERT_EQ(
        compress2(packed.data(), &packedSize, plain.data() + 8, static_cast<uLong>(plain.size() - 8), 9),
        Z_OK);
    packed.resize(packedSize);
    Bytes file(plain.begin(), plain.begin() + 8);
    file[0] = 'C';
    append(file, packed);
    const Played a(plain), b(file);
    ASSERT_TRUE(b.error.empty()) << b.error;
    EXPECT_EQ(a.picture().rgba, b.picture().rgba);
}

TEST(MovieReader, ScalesTheStageToTheSizeAsked)
{
    const Played played(twoSquares());
    render::Renderer renderer(*played.movie);
    const render::Picture p =
        renderer.draw(*played.player, render::fitStage(played.movie->header().stage, 200, 100));
    ASSERT_EQ(p.width, 200);
    // The 100-pixel stage becomes 100 x 100 in the middle of 200 x 100: the red square at 60..140.
    EXPECT_EQ(rgbAt(p, 50 + 25, 25), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(rgbAt(p, 50 + 5, 5), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(rgbAt(p, 25, 50), (std::array<int, 3>{255, 255, 255})) << "beside the stage";
}

TEST(MovieReader, LeavesTheBackgroundOutOfATransparentPicture)
{
    const Played played(twoSquares());
    render::Renderer renderer(*played.movie);
    const render::Picture p =
        renderer.draw(*played.player, render::fitStage(played.movie->header().stage, 100, 100),
                      render::Backdrop::Transparent);
    EXPECT_EQ(p.at(5, 5)[3], 0) << "no background";
    EXPECT_EQ(p.at(70, 70)[3], 0) << "past both squares";
    EXPECT_EQ(rgbAt(p, 20, 20), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(p.at(20, 20)[3], 255);
    // Half blue over nothing: blue itself, half covering (not mixed with a white that is not there).
    EXPECT_EQ(rgbAt(p, 55, 55), (std::array<int, 3>{0, 0, 255}));
    EXPECT_NEAR(p.at(55, 55)[3], 128, 1);
    // Half blue over red stays opaque.
    EXPECT_EQ(p.at(45, 45)[3], 255);
}

} // namespace
