// Scene time in the export: the frame rate and interval come from the first scene's frame period,
// and each scene is played in steps of that interval until its duration has passed.
#pragma once

#include <cstdint>

namespace swf {

// A layer or scene whose duration is this runs until stopped.
constexpr std::int32_t kUntilStopped = 2147483647;
// The studio's default frame period, used when a design gives none.
constexpr int kDefaultFramePeriod = 40;

struct FrameTiming {
    int frameRate;  // whole frames per second, 1 to 1000
    float interval; // milliseconds between frames
};

// 1000 / period frames per second (1 for periods of a second or more). The period must be positive.
FrameTiming frameTiming(int framePeriod);

// The nearest integer, halves rounded up.
std::int64_t roundHalfUp(double x);

// The time of frame k: round(k × interval), the product taken in single precision.
std::int64_t frameTime(std::int64_t k, float interval);

// How long a scene is played: its duration, or, for a scene that runs until stopped, two frames
// past the end of its latest scene-start script.
std::int64_t sceneDuration(std::int32_t duration, std::int32_t latestScriptEnd, int framePeriod);

// A scene is one movie clip, whose frame count is an unsigned 16-bit field.
constexpr std::int64_t kMaxSceneFrames = 65535;

// The number of frames exported for a duration: the frame whose time first exceeds it included.
// Counting stops past kMaxSceneFrames: a longer scene answers kMaxSceneFrames + 1, whatever its
// duration, in a few steps.
std::int64_t frameCount(std::int64_t duration, float interval);

// The longest duration whose frames a movie clip holds at this interval.
std::int64_t longestSceneDuration(float interval);

} // namespace swf
