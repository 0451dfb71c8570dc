// Writing a movie of one clip with a million move placements (matrix and color transform), the
// shape of an exported scene. The placements are written into the clip as they are added: straight
// from their matrix and color transform, as the export does, or as placement values made on the
// stack. The baseline is the floor: the same placements encoded by a minimal bit packer into one
// buffer (support/FloorMovie.h).
#include <benchmark/benchmark.h>

#include "flash/FControlTags.h"
#include "flash/FDTShapes.h"
#include "flash/FObjCollection.h"
#include "flash/FSprite.h"
#include "support/FloorMovie.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace flash;

constexpr int kPlacements = 1'000'000;
constexpr int kActorsPerFrame = 100;

enum class Placements { Direct, Values };

std::unique_ptr<FObjCollection> buildMovie(Placements placements = Placements::Direct)
{
    auto movie = std::make_unique<FObjCollection>();
    auto shape = std::make_unique<FDTDefineShape3>(FRect(-400, -300, 400, 300));
    const std::uint32_t fill = shape->addSolidFillStyle(FColor(255, 255, 255));
    shape->finishStyleArrays();
    shape->addShapeRecord(FShapeRecChange::moveTo(400, -300, {.fill1 = fill}));
    shape->addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(0, 600));
    shape->addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(-800, 0));
    shape->addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(0, -600));
    shape->addShapeRecord(std::make_unique<FShapeRecEdgeStraight>(800, 0));
    shape->addShapeRecord(std::make_unique<FShapeRecEnd>());
    const std::uint16_t shapeId = shape->characterId();
    movie->addObject(std::move(shape));

    auto clip = std::make_unique<FDTSprite>();
    for (int depth = 1; depth <= kActorsPerFrame; ++depth)
        clip->addObject(FCTPlaceObject2::place(static_cast<std::uint16_t>(depth), shapeId));
    for (int i = 0; i < kPlacements; ++i) {
        const int frame = i / kActorsPerFrame;
        const std::uint16_t depth = static_cast<std::uint16_t>(1 + i % kActorsPerFrame);
        const std::int32_t a = 65536 + (frame % 97) * 300, c = (i % 89) * 700 - 30000;
        const std::int32_t alpha = (frame * 7 + depth) % 257;
        const FMatrix matrix = FMatrix::scaledAndSkewed(a, a, c, -c, (i * 37) % 11000, (i * 53) % 8000);
        const FCXFormWAlpha color = FCXFormWAlpha::multiply({256, 256, 256, alpha});
        if (placements == Placements::Direct)
            clip->addMove(depth, &matrix, &color);
        else
            clip->addObject(FCTPlaceObject2::move(depth, matrix, color));
        if (i % kActorsPerFrame == kActorsPerFrame - 1)
            clip->addObject(FCTShowFrame());
    }
    const std::uint16_t clipId = clip->characterId();
    movie->addObject(std::move(clip));
    movie->addObject(FCTPlaceObject2::place(1, clipId));
    movie->addObject(std::make_unique<FCTShowFrame>());
    return movie;
}

void report(benchmark::State& state, std::size_t bytes)
{
    const double iterations = static_cast<double>(state.iterations());
    state.counters["placements/s"] =
        benchmark::Counter(kPlacements * iterations, benchmark::Counter::kIsRate);
    state.counters["bytes/s"] = benchmark::Counter(static_cast<double>(bytes) * iterations,
                                                   benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
    state.counters["movie bytes"] = static_cast<double>(bytes);
}

// The baseline: the same movie's placements encoded straight into memory.
void BM_FloorMovie(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        stress::FloorEncoder out;
        out.movieHeader(11000, 8000, 12);
        const std::uint64_t sprite = out.beginSprite(2);
        for (int depth = 1; depth <= kActorsPerFrame; ++depth)
            out.placement(static_cast<std::uint16_t>(depth), 1, 65536, 65536, 0, 0, 0, 0,
                          {256, 256, 256, 256});
        for (int i = 0; i < kPlacements; ++i) {
            const int frame = i / kActorsPerFrame;
            const std::uint16_t depth = static_cast<std::uint16_t>(1 + i % kActorsPerFrame);
            const std::int32_t a = 65536 + (frame % 97) * 300, c = (i % 89) * 700 - 30000;
            const std::int32_t alpha = (frame * 7 + depth) % 257;
            out.placement(depth, 0, a, a, c, -c, (i * 37) % 11000, (i * 53) % 8000, {256, 256, 256, alpha});
            if (i % kActorsPerFrame == kActorsPerFrame - 1)
                out.showFrame();
        }
        out.endSprite(sprite, kPlacements / kActorsPerFrame);
        bytes = out.endMovie(1);
        benchmark::DoNotOptimize(out.bytes().data());
    }
    report(state, bytes);
}
BENCHMARK(BM_FloorMovie)->Unit(benchmark::kMillisecond);

// Recording the placements into the clip (each serialised as it is added, straight from its records),
// then the movie into memory.
void BM_BuildAndWriteMovie(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto movie = buildMovie();
        const auto out = movie->movieBytes(11000, 8000, 12);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    report(state, bytes);
}
BENCHMARK(BM_BuildAndWriteMovie)->Unit(benchmark::kMillisecond);

// The same with every placement made as a value and added as a tag.
void BM_BuildAndWriteMovieFromValues(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto movie = buildMovie(Placements::Values);
        const auto out = movie->movieBytes(11000, 8000, 12);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    report(state, bytes);
}
BENCHMARK(BM_BuildAndWriteMovieFromValues)->Unit(benchmark::kMillisecond);

// Serialising a recorded movie into memory: the clip is bytes already, so this is the final copy.
void BM_WriteMovieBytes(benchmark::State& state)
{
    const auto movie = buildMovie();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto out = movie->movieBytes(11000, 8000, 12);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    report(state, bytes);
}
BENCHMARK(BM_WriteMovieBytes)->Unit(benchmark::kMillisecond);

// Serialising a recorded movie to a file (written beside it, then renamed over it).
void BM_WriteMovieFile(benchmark::State& state)
{
    const auto movie = buildMovie();
    const std::string path = "/tmp/bench_flash_movie_" + std::to_string(::getpid()) + ".swf";
    for (auto _ : state)
        movie->writeMovie(path, 11000, 8000, 12);
    const std::size_t bytes = movie->movieBytes(11000, 8000, 12).size();
    std::remove(path.c_str());
    report(state, bytes);
}
BENCHMARK(BM_WriteMovieFile)->Unit(benchmark::kMillisecond);

} // namespace
