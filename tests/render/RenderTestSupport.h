// Movies made by hand for the renderer's tests: tags from raw bytes, action lists from a small
// assembler, and a player that collects what Trace prints.
#pragma once

#include "render/Movie.h"
#include "render/Player.h"
#include "render/Renderer.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace rendertest {

using Bytes = std::vector<std::uint8_t>;

inline void append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

inline Bytes u16(unsigned v)
{
    return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)};
}

// A tag with the long header when its body needs it.
inline Bytes tag(std::uint16_t code, const Bytes& body)
{
    Bytes out;
    if (body.size() < 0x3F) {
        append(out, u16(static_cast<unsigned>(code << 6) | static_cast<unsigned>(body.size())));
    } else {
        append(out, u16(static_cast<unsigned>(code << 6) | 0x3F));
        const auto n = static_cast<std::uint32_t>(body.size());
        append(out, {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                     static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)});
    }
    append(out, body);
    return out;
}

inline Bytes showFrame()
{
    return tag(1, {});
}

// A version-4 movie of a 100 x 100 pixel stage (2000 twips) at 10 frames per second; its length
// field is right unless `length` is given.
inline Bytes movie(const Bytes& tags, std::uint16_t frames = 1, std::uint8_t version = 4)
{
    // RECT with 13-bit fields: 0, 2000, 0, 2000.
    const Bytes rect{0x68, 0x00, 0x0F, 0xA0, 0x00, 0x03, 0xE8, 0x00};
    Bytes out{'F', 'W', 'S', version, 0, 0, 0, 0};
    append(out, rect);
    append(out, {0x00, 10});
    append(out, u16(frames));
    append(out, tags);
    append(out, {0, 0});
    const auto n = static_cast<std::uint32_t>(out.size());
    out[4] = static_cast<std::uint8_t>(n);
    out[5] = static_cast<std::uint8_t>(n >> 8);
    out[6] = static_cast<std::uint8_t>(n >> 16);
    out[7] = static_cast<std::uint8_t>(n >> 24);
    return out;
}

// Action list assembly.
inline Bytes push(const std::string& text)
{
    Bytes out{0x96};
    append(out, u16(static_cast<unsigned>(text.size() + 2)));
    out.push_back(0);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return out;
}

inline Bytes op(std::uint8_t code)
{
    return {code};
}

inline Bytes withOffset(std::uint8_t code, int offset)
{
    Bytes out{code, 2, 0};
    append(out, u16(static_cast<unsigned>(offset) & 0xFFFF));
    return out;
}

inline Bytes actions(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        append(out, p);
    out.push_back(0);
    return out;
}

inline Bytes doAction(const Bytes& list)
{
    return tag(12, list);
}

// The red, green and blue of a picture's pixel.
inline std::array<int, 3> rgbAt(const render::Picture& p, int x, int y)
{
    const std::uint8_t* px = p.at(x, y);
    return {px[0], px[1], px[2]};
}

// A movie read and played: what Trace printed and the warnings given.
struct Played {
    render::Warnings warnings;
    std::unique_ptr<render::Movie> movie;
    std::unique_ptr<render::Player> player;
    std::vector<std::string> traces;
    std::string error;

    explicit Played(const Bytes& file, std::uint64_t frames = 1)
    {
        render::Expected<std::unique_ptr<render::Movie>> read = render::Movie::read(file, warnings);
        if (!read) {
            error = read.error().message;
            return;
        }
        movie = std::move(*read);
        player = std::make_unique<render::Player>(
            *movie, [this](const std::string& line) { traces.push_back(line); });
        while (player->framesShown() < frames)
            player->advance();
    }

    bool warned(const std::string& part) const
    {
        for (const std::string& w : warnings.list())
            if (w.find(part) != std::string::npos)
                return true;
        return false;
    }

    render::Picture picture(int width = 100, int height = 100) const
    {
        render::Renderer renderer(*movie);
        return renderer.draw(*player, render::fitStage(movie->header().stage, width, height));
    }
};

} // namespace rendertest
