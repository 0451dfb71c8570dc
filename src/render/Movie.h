// A movie read for playing: its header, background, main timeline and dictionary of characters
// (shapes, texts, fonts, bitmaps, buttons, sprites), each read from the definition tags once.
// What cannot be read or drawn is a warning that names the tag; the rest of the movie still plays.
#pragma once

#include "render/Bitmap.h"
#include "render/Button.h"
#include "render/Expected.h"
#include "render/Font.h"
#include "render/MovieFile.h"
#include "render/Shape.h"
#include "render/SoundEvents.h"
#include "render/Text.h"
#include "render/Timeline.h"
#include "render/Warnings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <variant>
#include <vector>

namespace render {

// The most edges all shapes and glyphs of a movie may hold together (a bound on memory).
inline constexpr std::size_t kLargestMovieEdgeCount = 4'000'000;

// Sprite definitions inside sprite definitions deeper than this are not read (a bound on the
// reader's stack for hostile input; movies nest a few levels).
inline constexpr int kLargestDefinitionNesting = 64;

struct Sprite {
    Timeline timeline;
};

using Character = std::variant<Shape, StaticText, EditText, Button, Sprite>;

class Movie {
public:
    // Reads the movie from its file's bytes (copied). Fails only when the bytes are not
    // a movie or its header is cut short; everything else is a warning.
    static Expected<std::unique_ptr<Movie>> read(std::span<const std::uint8_t> file, Warnings& warnings);

    const MovieHeader& header() const { return file_.header(); }
    std::uint8_t version() const { return header().version; }
    Rgba background() const { return background_; }
    const Timeline& timeline() const { return timeline_; }

    const Character* character(std::uint16_t id) const;
    const Font* font(std::uint16_t id) const;
    // The bitmap, decoded on first use; nullptr (with a warning) when it cannot be.
    const Bitmap* bitmap(std::uint16_t id) const;
    // The DefineSound of an id, or nullptr.
    const SoundDefinition* sound(std::uint16_t id) const;
    bool definesSounds() const { return !sounds_.empty(); }
    // Whether any timeline holds a StartSound.
    bool startsSounds() const { return startsSounds_; }
    // The sound tags the movie holds that only a player with a mouse or sound streams would play
    // (DefineButtonSound, SoundStreamHead, SoundStreamHead2, SoundStreamBlock): their codes.
    const std::set<std::uint16_t>& otherSoundTags() const { return otherSoundTags_; }

    Warnings& warnings() const { return *warnings_; }

private:
    Movie(MovieFile file, Warnings& warnings) : file_(std::move(file)), warnings_(&warnings) {}
    void define(const Tag& tag, std::vector<Tag>& controlTags, int spriteNesting);
    std::size_t edgesOf(const Shape& shape) const;

    struct BitmapSource {
        std::uint16_t code = 0;
        std::span<const std::uint8_t> body;
    };

    MovieFile file_; // owns the bytes every tag's body views
    Warnings* warnings_;
    Rgba background_{255, 255, 255, 255};
    Timeline timeline_;
    std::map<std::uint16_t, Character> characters_;
    std::map<std::uint16_t, Font> fonts_;
    std::map<std::uint16_t, BitmapSource> bitmapSources_;
    std::map<std::uint16_t, SoundDefinition> sounds_;
    bool startsSounds_ = false;
    std::set<std::uint16_t> otherSoundTags_;
    mutable std::map<std::uint16_t, std::optional<Bitmap>> bitmaps_;
    std::span<const std::uint8_t> jpegTables_;
    std::size_t edgeCount_ = 0;
};

} // namespace render
