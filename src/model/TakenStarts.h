// The start times taken by the scripts of one group, and the first free time from a given one on.
// Runs of taken times are skipped in near-constant time, so adding many scripts at one start stays
// fast.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace model {

class TakenStarts {
public:
    void clear() { next_.clear(); }
    void take(std::int32_t start);
    // The first time from `start` on that is not taken; the largest time when all up to it are.
    std::int32_t firstFree(std::int32_t start);

private:
    // For each taken time, a later time such that every time between them is taken too.
    std::unordered_map<std::int32_t, std::int32_t> next_;
};

} // namespace model
