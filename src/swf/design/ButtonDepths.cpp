#include "swf/design/ButtonDepths.h"

namespace swf {

std::uint16_t ButtonDepths::take(std::int64_t wanted)
{
    auto depth = static_cast<std::uint16_t>(wanted & 0xFFFF);
    // A button holds three records per character, far fewer than 65536, so a free depth exists.
    while (used_.count(depth))
        depth = static_cast<std::uint16_t>(depth + 1);
    used_.insert(depth);
    return depth;
}

} // namespace swf
