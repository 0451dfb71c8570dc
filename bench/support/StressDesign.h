// Stress designs for the export benchmarks and tests, built through the model: scenes full of
// shapes that move, fade and change color for the whole scene, along every profile.
#pragma once

#include "model/Production.h"

#include <cstdint>
#include <memory>
#include <string>

namespace stress {

struct StressSize {
    int scenes = 20;
    int actorsPerScene = 200;
    // Frames each scene exports at 25 frames per second (at least 2: the first frame at 0 ms and
    // the one past the scene's duration).
    int framesPerScene = 250;

    // Actors times exported frames: the unit the export's work grows with.
    std::int64_t actorFrames() const
    {
        return static_cast<std::int64_t>(scenes) * actorsPerScene * framesPerScene;
    }
};

// The benchmark sizes: 300 000, 1 000 000, 3 000 000 and 10 000 000 actor-frames over 20 scenes of
// 200 actors.
constexpr StressSize kStress300k{20, 200, 75};
constexpr StressSize kStress1M{20, 200, 250};
constexpr StressSize kStress3M{20, 200, 750};
constexpr StressSize kStress10M{20, 200, 2500};

// A production of `size.scenes` scenes of 40 ms frames, each holding `size.actorsPerScene`
// rectangles, ellipses and polygons in turn. Every actor follows a path, fades and changes color
// from the first frame to the last; the profiles go round all eleven types, every second actor's
// scripts repeating.
std::unique_ptr<model::Production> buildStressDesign(const StressSize& size);

// Builds the design and saves it as a design file at `path` (ending in ".vmd"). Throws
// std::runtime_error when it cannot be written.
void writeStressDesign(const StressSize& size, const std::string& path);

} // namespace stress
