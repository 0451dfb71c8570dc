/*
 * Picks a poster frame by playing the movie from its start, drawing each of the first frames small
 * and scoring how far its pixels are from the background. coverage gives each frame's score.
 * choosePosterFrame keeps one score per frame in playback order and returns the 1-based index of
 * the earliest frame near the highest score.
 */
#include "render/PosterFrame.h"

#include "render/Player.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace render {

std::uint64_t coverage(const Picture& picture, Rgba background)
{
    std::uint64_t sum = 0;
    const std::uint8_t* p = picture.rgba.data();
    // Steps one whole four-byte pixel at a time, ignoring alpha. For example, (200, 10, 10) on a
    // white background differs by 55, 245 and 245, so it adds 245.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const int dr = std::abs(int{p[i]} - int{background.r});
        const int dg = std::abs(int{p[i + 1]} - int{background.g});
        const int db = std::abs(int{p[i + 2]} - int{background.b});
        sum += static_cast<std::uint64_t>(std::max({dr, dg, db}));
    }
    return sum;
}

std::uint64_t choosePosterFrame(const Movie& movie)
{
    const MovieHeader& header = movie.header();
    const double rate = std::max(header.frameRate, 0.0);
    // At 24 frames per second, ceil(240) gives 240 frames; a zero or negative rate still searches
    // 1 frame, and 120 per second is capped at 600.
    const auto frames = static_cast<std::uint64_t>(
        std::clamp(std::ceil(rate * kPosterSearchSeconds), 1.0, static_cast<double>(kPosterSearchFrames)));

    // The stage drawn small with its proportions kept, at least one pixel each way.
    const double stageWidth = std::max<double>(1, static_cast<double>(header.stage.width()));
    const double stageHeight = std::max<double>(1, static_cast<double>(header.stage.height()));
    // Width and height here are in twips, but only their ratio matters: an 11000 x 8000 stage
    // gives 96 x 70 pixels (8000 * 96 / 11000 = 69.8, rounded).
    const double fit = kPosterProbeSize / std::max(stageWidth, stageHeight);
    const int width = std::max(1, static_cast<int>(std::lround(stageWidth * fit)));
    const int height = std::max(1, static_cast<int>(std::lround(stageHeight * fit)));
    const StageView view = fitStage(header.stage, width, height);

    Player player(movie);
    Renderer renderer(movie);
    std::vector<std::uint64_t> scores;
    scores.reserve(frames);
    for (std::uint64_t i = 0; i < frames; ++i) {
        // Advancing before drawing means scores[i] belongs to frame i + 1, which matches the
        // returned count.
        player.advance();
        scores.push_back(coverage(renderer.draw(player, view), movie.background()));
    }
    const std::uint64_t best = *std::max_element(scores.begin(), scores.end());
    if (best == 0)
        return 1;
    const double full = static_cast<double>(best) * kPosterFullPercent / 100;
    // The highest score itself passes the threshold, so the search always finds a frame and never
    // returns end.
    const auto first = std::find_if(scores.begin(), scores.end(),
                                    [full](std::uint64_t s) { return static_cast<double>(s) >= full; });
    return static_cast<std::uint64_t>(first - scores.begin()) + 1;
}

} // namespace render
