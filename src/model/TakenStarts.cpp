#include "model/TakenStarts.h"

#include <limits>

namespace model {

namespace {
constexpr std::int32_t kLatest = std::numeric_limits<std::int32_t>::max();
} // namespace

void TakenStarts::take(std::int32_t start)
{
    // The latest time is never skipped: starts saturate there.
    if (start != kLatest)
        next_.emplace(start, start + 1);
}

std::int32_t TakenStarts::firstFree(std::int32_t start)
{
    std::int32_t t = start;
    for (auto it = next_.find(t); it != next_.end(); it = next_.find(t))
        t = it->second;
    // Every time passed on the way now points straight at the free one.
    for (auto it = next_.find(start); it != next_.end() && it->second != t; it = next_.find(start)) {
        start = it->second;
        it->second = t;
    }
    return t;
}

} // namespace model
