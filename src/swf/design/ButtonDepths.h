// The depths of one button's records. A record's depth comes from its character's id (id × 10 and
// the next two); ids above 6553 no longer fit 16 bits, and the depths they wrap to may be taken by
// another record of the same button. Such a record gets the next free depth instead.
#pragma once

#include <cstdint>
#include <unordered_set>

namespace swf {

class ButtonDepths {
public:
    // The depth wanted (truncated to 16 bits) when it is free, else the next free one above it.
    std::uint16_t take(std::int64_t wanted);

private:
    std::unordered_set<std::uint16_t> used_;
};

} // namespace swf
