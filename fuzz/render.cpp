// Fuzz target: any bytes read as a movie, played for a few frames and drawn small, as
// vemo2swf --render does. A movie that cannot be read is an answer, not a finding; so is every
// warning. Scripts get a small budget per frame so that each run stays short.
#include "render/Movie.h"
#include "render/Player.h"
#include "render/Renderer.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint64_t kFrames = 4;
constexpr std::size_t kActionBudget = 20'000;
constexpr int kWidth = 64, kHeight = 48;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    render::Warnings warnings;
    render::Expected<std::unique_ptr<render::Movie>> movie = render::Movie::read({data, size}, warnings);
    if (!movie)
        return 0;
    render::Player player(**movie, {}, kActionBudget);
    render::Renderer renderer(**movie);
    while (player.framesShown() < kFrames) {
        player.advance();
        const render::Picture picture =
            renderer.draw(player, render::fitStage((*movie)->header().stage, kWidth, kHeight));
        if (picture.rgba.size() != static_cast<std::size_t>(kWidth) * kHeight * 4)
            __builtin_trap();
    }
    return 0;
}
