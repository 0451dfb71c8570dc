// The pins of the identity test say where a movie changed: the first tag that differs, with its clip
// and frame, and how many lines differ.
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "IdentityPins.h"

#include "model/RectangleActor.h"
#include "model/TimedScript.h"

namespace {

using namespace exporttest;

TEST(IdentityPins, AChangeIsNamedByItsFirstTagWithItsClipAndFrame)
{
    auto p = production(1, 200);
    auto rect = std::make_unique<model::RectangleActor>(10, 10, 20, 20, 0x0000FF);
    auto fade = std::make_unique<model::TimedScript>(model::aIntensity);
    fade->setActor(rect.get());
    fade->setTo(0);
    fade->setEnd(200);
    rect->addScript(model::kEventSceneStart, std::move(fade));
    mainLayer(*p).addActor(std::move(rect));
    const std::vector<std::uint8_t> movie = exportBytes(std::move(p));
    const std::vector<std::string> pinned = identitytest::pinLines(movie);
    EXPECT_EQ(identitytest::difference(pinned, identitytest::pinLines(movie)), "");

    // One byte changed in a placement inside the scene's clip.
    const swftest::SwfWalker walker(movie);
    std::size_t index = 0;
    while (index < walker.tags().size() &&
           !(walker.tags()[index].spriteId != 0 && walker.tags()[index].code == 26 && index > 0 &&
             walker.tags()[index - 1].code == 1))
        ++index;
    ASSERT_LT(index, walker.tags().size()) << "a placement after a frame in a clip";
    const swftest::Tag& tag = walker.tags()[index];
    std::vector<std::uint8_t> changed = movie;
    changed[tag.bodyOffset + tag.length - 1] ^= 0x01;
    const std::string said = identitytest::difference(pinned, identitytest::pinLines(changed));
    const std::string clip = "clip " + std::to_string(tag.spriteId) + ", frame ";
    EXPECT_NE(said.find("first difference at line " + std::to_string(index + 3)), std::string::npos) << said;
    EXPECT_NE(said.find("tag " + std::to_string(index) + ": " + clip), std::string::npos) << said;
    EXPECT_NE(said.find("PlaceObject2"), std::string::npos) << said;
    EXPECT_NE(said.find("1 of "), std::string::npos) << said;

    // A tag more: the lines after it differ, and the counts say so.
    std::vector<std::string> longer = pinned;
    longer.insert(longer.end() - 1, longer[longer.size() - 2]);
    EXPECT_NE(identitytest::difference(pinned, longer)
                  .find(std::to_string(pinned.size() - 1) + " pinned, " + std::to_string(longer.size() - 1) +
                        " now"),
              std::string::npos);
}

} // namespace
