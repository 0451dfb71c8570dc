// A small SWF reader for tests: the header, the tags (with the tags inside sprites), and which
// character ids the tags define and use. Malformed structure raises std::runtime_error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace swftest {

// Reads bit fields most significant bit first and little-endian integers (which align first).
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data, std::size_t offset = 0);

    std::uint32_t bits(unsigned n);
    std::int32_t signedBits(unsigned n);
    void align();
    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t s16();
    std::uint32_t u32();
    std::string string(); // up to a zero byte
    void skip(std::size_t bytes);

    // The next byte to read once aligned.
    std::size_t position() const { return bitPos_ / 8 + (bitPos_ % 8 != 0 ? 1 : 0); }
    std::size_t bitPosition() const { return bitPos_; }
    bool atEnd() const { return bitPos_ >= 8 * data_.size(); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t bitPos_;
};

struct Rect {
    unsigned nbits = 0;
    std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
struct Matrix {
    bool hasScale = false;
    std::int32_t scaleX = 0, scaleY = 0;
    bool hasRotate = false;
    std::int32_t skew0 = 0, skew1 = 0;
    std::int32_t translateX = 0, translateY = 0;
};
struct CxForm {
    bool hasAdd = false, hasMult = false;
    unsigned nbits = 0;
    std::int32_t mult[4] = {256, 256, 256, 256};
    std::int32_t add[4] = {0, 0, 0, 0};
};
// Each reads the record and aligns after it.
Rect readRect(BitReader& in);
Matrix readMatrix(BitReader& in);
CxForm readCxFormWithAlpha(BitReader& in);

struct Header {
    std::string signature;
    unsigned version = 0;
    std::uint32_t fileLength = 0;
    Rect frame;
    std::uint16_t frameRate = 0; // 8.8 fixed point
    std::uint16_t frameCount = 0;
    std::size_t size = 0;
};

struct Tag {
    std::uint16_t code = 0;
    std::uint32_t length = 0;
    bool longHeader = false;
    std::size_t offset = 0;     // of the header, in the file
    std::size_t bodyOffset = 0; // of the body, in the file
    std::uint16_t spriteId = 0; // the sprite holding this tag; 0 on the main timeline
};

struct CharacterUse {
    bool defines = false; // else refers
    std::uint16_t id = 0;
    std::uint16_t tagCode = 0;
    std::size_t tagIndex = 0; // into tags()
};

class SwfWalker {
public:
    explicit SwfWalker(std::vector<std::uint8_t> bytes);
    static SwfWalker fromFile(const std::string& path);

    const Header& header() const { return header_; }
    // Every tag in file order, End tags included; a sprite's tags follow the sprite's own tag.
    const std::vector<Tag>& tags() const { return tags_; }
    std::span<const std::uint8_t> body(const Tag& tag) const;
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Definitions and references in file order. References are PlaceObject/PlaceObject2 characters,
    // RemoveObject, StartSound, button records, bitmap fills of DefineShape3, fonts of DefineText2 and
    // DefineEditText.
    std::vector<CharacterUse> characterUses() const;
    // Ids referred to before (or without) their definition; empty for a sound movie.
    std::vector<std::uint16_t> undefinedReferences() const;
    // ShowFrame tags directly in the given timeline (0 = main).
    std::size_t showFrames(std::uint16_t spriteId = 0) const;

private:
    void walk(std::size_t from, std::size_t to, std::uint16_t spriteId);

    std::vector<std::uint8_t> bytes_;
    Header header_;
    std::vector<Tag> tags_;
};

} // namespace swftest
