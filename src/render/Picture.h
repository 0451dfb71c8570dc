// A drawn frame: rows of straight (not premultiplied) R, G, B, A bytes, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const
    {
        return rgba.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   4;
    }
};

} // namespace render
