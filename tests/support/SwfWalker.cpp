/*
 * Parses an uncompressed SWF held in memory and throws std::runtime_error on malformed input. The
 * constructor checks the header, then walk records every tag of the main timeline and,
 * recursively, of each sprite. BitReader reads fields high bit first and aligned little-endian
 * integers over a byte span; the header, tag and record readers all share it. characterUses
 * rescans the recorded bodies for character definitions and references in tag order.
 * undefinedReferences turns that list into ids used before their definition, and showFrames counts
 * frames per timeline.
 */
#include "support/SwfWalker.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace swftest {

namespace {

[[noreturn]] void malformed(const std::string& what)
{
    throw std::runtime_error("malformed SWF: " + what);
}

// Tag codes whose body starts with the 16-bit id of the character it defines; characterUses
// records that id as a definition.
bool isDefinition(std::uint16_t code)
{
    switch (code) {
    case 2:
    case 6:
    case 7:
    case 10:
    case 11:
    case 14:
    case 20:
    case 21:
    case 22:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 39:
    case 46:
    case 48:
        return true;
    default:
        return false;
    }
}

void refer(std::vector<CharacterUse>& uses, std::uint16_t id, std::uint16_t code, std::size_t index)
{
    uses.push_back({false, id, code, index});
}

// Bitmap ids of a fill style array (DefineShape3: colors with alpha).
void fillStyleRefs(BitReader& in, std::vector<CharacterUse>& uses, std::uint16_t code, std::size_t index)
{
    // A count byte of 0xFF is followed by a 16-bit count. Solid fills skip 4 color bytes, and
    // gradients skip a matrix plus 5 bytes per stop counted by the next byte. Bitmap fills
    // (0x40–0x43) give a bitmap id before their matrix; any other type throws.
    std::size_t count = in.u8();
    if (count == 0xFF)
        count = in.u16();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t type = in.u8();
        if (type == 0x00) {
            in.skip(4);
        } else if (type == 0x10 || type == 0x12) {
            readMatrix(in);
            const std::uint8_t stops = in.u8();
            in.skip(5u * stops);
        } else if (type >= 0x40 && type <= 0x43) {
            refer(uses, in.u16(), code, index);
            readMatrix(in);
        } else {
            malformed("fill style type " + std::to_string(type));
        }
    }
}

void textRefs(BitReader& in, std::vector<CharacterUse>& uses, std::size_t index)
{
    // Skips the text's own id, its bounds and its matrix; the two widths size every glyph entry.
    in.skip(2);
    readRect(in);
    readMatrix(in);
    const unsigned glyphBits = in.u8();
    const unsigned advanceBits = in.u8();
    for (;;) {
        in.align();
        const std::uint8_t flags = in.u8();
        if (flags == 0)
            break;
        // With the top bit clear, a record is a glyph record with its glyph count in the low 7
        // bits. With it set, it is a style change whose flags select a font id (0x08), 4 color
        // bytes (0x04), x (0x01) and y (0x02) offsets and a height (0x08), followed by a glyph
        // count byte. A zero byte ends the records.
        std::size_t count = flags & 0x7F;
        if (flags & 0x80) {
            if (flags & 0x08)
                refer(uses, in.u16(), 33, index);
            if (flags & 0x04)
                in.skip(4);
            if (flags & 0x01)
                in.skip(2);
            if (flags & 0x02)
                in.skip(2);
            if (flags & 0x08)
                in.skip(2);
            count = in.u8() & 0x7F; // the glyph record that follows the style change
        }
        for (std::size_t i = 0; i < count; ++i) {
            in.bits(glyphBits);
            in.bits(advanceBits);
        }
    }
}

} // namespace

BitReader::BitReader(std::span<const std::uint8_t> data, std::size_t offset)
    : data_(data), bitPos_(8 * offset)
{
}

// Bits come from the high end of each byte first: over the byte 0xA0, bits(3) gives 101 = 5.
// Widths above 32 or reads past the data throw.
std::uint32_t BitReader::bits(unsigned n)
{
    if (n > 32)
        malformed("bit field wider than 32");
    if (bitPos_ + n > 8 * data_.size())
        malformed("read past the end");
    std::uint32_t value = 0;
    for (unsigned i = 0; i < n; ++i, ++bitPos_)
        value = (value << 1) | ((static_cast<unsigned>(data_[bitPos_ / 8]) >> (7 - bitPos_ % 8)) & 1u);
    return value;
}

std::int32_t BitReader::signedBits(unsigned n)
{
    const std::uint32_t value = bits(n);
    if (n == 0 || n == 32)
        return static_cast<std::int32_t>(value);
    // Sign-extends two's complement: for n = 3 and 101, sign is 4 and (5 ^ 4) − 4 = −3. Widths 0
    // and 32 need no extension.
    const std::uint32_t sign = 1u << (n - 1);
    return static_cast<std::int32_t>((value ^ sign)) - static_cast<std::int32_t>(sign);
}

void BitReader::align()
{
    // Rounds up to the next byte, so 9 becomes 16 and an aligned position stays put.
    bitPos_ = (bitPos_ + 7) / 8 * 8;
}

std::uint8_t BitReader::u8()
{
    align();
    return static_cast<std::uint8_t>(bits(8));
}

std::uint16_t BitReader::u16()
{
    // The low byte is read in its own statement, so it is taken first from the data.
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
}

std::int16_t BitReader::s16()
{
    return static_cast<std::int16_t>(u16());
}

std::uint32_t BitReader::u32()
{
    const std::uint32_t low = u16();
    return low | (std::uint32_t{u16()} << 16);
}

std::string BitReader::string()
{
    std::string text;
    for (std::uint8_t c = u8(); c != 0; c = u8())
        text.push_back(static_cast<char>(c));
    return text;
}

void BitReader::skip(std::size_t bytes)
{
    align();
    if (bitPos_ / 8 + bytes > data_.size())
        malformed("skip past the end");
    bitPos_ += 8 * bytes;
}

Rect readRect(BitReader& in)
{
    in.align();
    Rect r;
    // A 5-bit width, then four signed fields of that width, padded to a byte: a width of 15 takes
    // 65 bits, so 9 bytes.
    r.nbits = in.bits(5);
    r.xmin = in.signedBits(r.nbits);
    r.xmax = in.signedBits(r.nbits);
    r.ymin = in.signedBits(r.nbits);
    r.ymax = in.signedBits(r.nbits);
    in.align();
    return r;
}

Matrix readMatrix(BitReader& in)
{
    in.align();
    Matrix m;
    m.hasScale = in.bits(1) != 0;
    if (m.hasScale) {
        const unsigned n = in.bits(5);
        m.scaleX = in.signedBits(n);
        m.scaleY = in.signedBits(n);
    }
    m.hasRotate = in.bits(1) != 0;
    if (m.hasRotate) {
        const unsigned n = in.bits(5);
        m.skew0 = in.signedBits(n);
        m.skew1 = in.signedBits(n);
    }
    const unsigned n = in.bits(5);
    m.translateX = in.signedBits(n);
    m.translateY = in.signedBits(n);
    in.align();
    return m;
}

CxForm readCxFormWithAlpha(BitReader& in)
{
    in.align();
    CxForm c;
    // The add flag comes before the mult flag, but mult terms are read before add terms.
    c.hasAdd = in.bits(1) != 0;
    c.hasMult = in.bits(1) != 0;
    c.nbits = in.bits(4);
    if (c.hasMult)
        for (auto& term : c.mult)
            term = in.signedBits(c.nbits);
    if (c.hasAdd)
        for (auto& term : c.add)
            term = in.signedBits(c.nbits);
    in.align();
    return c;
}

SwfWalker::SwfWalker(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes))
{
    BitReader in(bytes_);
    // Only the uncompressed FWS signature is accepted, and the length field must equal the byte
    // count exactly.
    if (bytes_.size() < 3)
        malformed("shorter than a signature");
    header_.signature = {static_cast<char>(bytes_[0]), static_cast<char>(bytes_[1]),
                         static_cast<char>(bytes_[2])};
    in.skip(3);
    if (header_.signature != "FWS")
        malformed("signature " + header_.signature);
    header_.version = in.u8();
    header_.fileLength = in.u32();
    if (header_.fileLength != bytes_.size())
        malformed("file length field " + std::to_string(header_.fileLength) + " for " +
                  std::to_string(bytes_.size()) + " bytes");
    header_.frame = readRect(in);
    header_.frameRate = in.u16();
    header_.frameCount = in.u16();
    header_.size = in.position();
    // The header ends where the reader stands after the frame count. Top-level tags are walked
    // with sprite id 0.
    walk(header_.size, bytes_.size(), 0);
}

SwfWalker SwfWalker::fromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    return SwfWalker(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}));
}

void SwfWalker::walk(std::size_t from, std::size_t to, std::uint16_t spriteId)
{
    // The reader's data ends at to, so no read in this timeline can pass its container.
    BitReader in(std::span<const std::uint8_t>(bytes_).first(to), from);
    for (;;) {
        if (in.position() >= to)
            malformed("timeline without End tag");
        Tag tag;
        tag.offset = in.position();
        const std::uint16_t word = in.u16();
        // The header word holds the code in its top 10 bits and the length in the low 6, and 63
        // means a 32-bit length follows. For example, 0x0040 is code 1 with length 0.
        tag.code = static_cast<std::uint16_t>(word >> 6);
        tag.length = word & 0x3F;
        if (tag.length == 63) {
            tag.longHeader = true;
            tag.length = in.u32();
        }
        tag.bodyOffset = in.position();
        tag.spriteId = spriteId;
        if (tag.bodyOffset + tag.length > to)
            malformed("tag " + std::to_string(tag.code) + " runs past its container");
        // A sprite tag is stored before its contents, so tags_ lists a sprite's inner tags right
        // after it.
        tags_.push_back(tag);
        if (tag.code == 39) {
            if (tag.length < 4)
                malformed("sprite body too short");
            // A sprite body opens with its little-endian id and a 16-bit frame count; its own tags
            // follow up to the body's end.
            const std::uint16_t id =
                static_cast<std::uint16_t>(bytes_[tag.bodyOffset] | bytes_[tag.bodyOffset + 1] << 8);
            walk(tag.bodyOffset + 4, tag.bodyOffset + tag.length, id);
        }
        in.skip(tag.length);
        // An End tag must end its container exactly. Tags after it, or running out of bytes
        // without one, throw.
        if (tag.code == 0) {
            if (in.position() != to)
                malformed("End tag before the end of its container");
            return;
        }
    }
}

std::span<const std::uint8_t> SwfWalker::body(const Tag& tag) const
{
    return std::span<const std::uint8_t>(bytes_).subspan(tag.bodyOffset, tag.length);
}

std::vector<CharacterUse> SwfWalker::characterUses() const
{
    std::vector<CharacterUse> uses;
    for (std::size_t index = 0; index < tags_.size(); ++index) {
        const Tag& tag = tags_[index];
        BitReader in(body(tag));
        if (isDefinition(tag.code)) {
            // The reader is reset so the cases below parse the body from its start, id included.
            uses.push_back({true, in.u16(), tag.code, index});
            in = BitReader(body(tag));
        }
        switch (tag.code) {
        case 4:  // PlaceObject
        case 5:  // RemoveObject
        case 15: // StartSound
            refer(uses, in.u16(), tag.code, index);
            break;
        case 26: { // PlaceObject2
            // Flags come first, then depth; the character id is present only with flag 0x02.
            const std::uint8_t flags = in.u8();
            in.u16();
            if (flags & 0x02)
                refer(uses, in.u16(), tag.code, index);
            break;
        }
        case 32: // DefineShape3
            // Skips the shape's id and bounds; only the fill styles are scanned for bitmap ids.
            in.skip(2);
            readRect(in);
            fillStyleRefs(in, uses, tag.code, index);
            break;
        case 33:
            textRefs(in, uses, index);
            break;
        case 34: // DefineButton2
            // Skips the id, a flag byte and the action offset. Button records follow until a zero
            // flag byte, each giving a character, its depth, matrix and color transform.
            in.skip(2 + 1 + 2);
            for (std::uint8_t flags = in.u8(); flags != 0; flags = in.u8()) {
                refer(uses, in.u16(), tag.code, index);
                in.u16();
                readMatrix(in);
                readCxFormWithAlpha(in);
            }
            break;
        case 37: { // DefineEditText
            in.skip(2);
            readRect(in);
            const std::uint8_t first = in.u8(); // has-font is its lowest bit
            in.u8();
            if (first & 0x01)
                refer(uses, in.u16(), tag.code, index);
            break;
        }
        default:
            break;
        }
    }
    return uses;
}

std::vector<std::uint16_t> SwfWalker::undefinedReferences() const
{
    std::set<std::uint16_t> defined;
    std::vector<std::uint16_t> missing;
    // Uses come in tag order, so an id referred to before its definition is reported even if it is
    // defined later, once per such reference.
    for (const CharacterUse& use : characterUses()) {
        if (use.defines)
            defined.insert(use.id);
        else if (!defined.count(use.id))
            missing.push_back(use.id);
    }
    return missing;
}

std::size_t SwfWalker::showFrames(std::uint16_t spriteId) const
{
    // Code 1 is ShowFrame, and sprite id 0 counts the main timeline.
    return static_cast<std::size_t>(std::count_if(tags_.begin(), tags_.end(), [spriteId](const Tag& t) {
        return t.code == 1 && t.spriteId == spriteId;
    }));
}

} // namespace swftest
