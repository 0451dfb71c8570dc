/*
 * Appends values to one byte vector, most significant byte first: u8 is the only primitive, i16
 * writes two u8 calls and i32 two i16 halves, so every multi-byte value comes out big-endian. The
 * constructor writes the signature, the version and a zero word first, so every later call lands
 * after those ten bytes. handler and actorFields choose which fields exist, and how wide they are,
 * from the stored version and from whether the signature is the player's.
 */
#include "OldLayout.h"

namespace modeltest {

OldLayout::OldLayout(std::uint16_t version, std::int32_t signature) : version_(version), signature_(signature)
{
    i32(static_cast<std::uint32_t>(signature));
    i16(version);
    i32(0);
}

OldLayout& OldLayout::u8(int v)
{
    bytes_.push_back(static_cast<std::uint8_t>(v));
    return *this;
}

OldLayout& OldLayout::i16(int v)
{
    u8((v >> 8) & 0xFF);
    return u8(v & 0xFF);
}

OldLayout& OldLayout::i32(std::int64_t v)
{
    // Casting to unsigned first makes a negative value wrap to its two's-complement bytes, so -1
    // is written as FF FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    i16(static_cast<int>(u >> 16));
    return i16(static_cast<int>(u & 0xFFFF));
}

OldLayout& OldLayout::str(const std::string& s)
{
    // A length up to 127 takes one byte; a longer one takes a 0xFF marker and then a 32-bit
    // length, so 200 characters start with FF 00 00 00 C8.
    if (s.size() <= 127) {
        u8(static_cast<int>(s.size()));
    } else {
        u8(0xFF);
        i32(static_cast<std::int64_t>(s.size()));
    }
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
}

OldLayout& OldLayout::object(int classId)
{
    u8(1);
    return i16(classId);
}

OldLayout& OldLayout::ref(std::int32_t index)
{
    u8(2);
    return i32(index);
}

OldLayout& OldLayout::null()
{
    return u8(0);
}

OldLayout& OldLayout::handler(const std::string& name)
{
    if (!player() && version_ >= 64)
        str(name);
    if (version_ >= 34)
        i16(0);
    return *this;
}

OldLayout& OldLayout::actorFields(int intensity, int x, int y, int w, int h, int jitter, int shadow,
                                  int rotation, bool legacyLists)
{
    for (int v : {intensity, x, y, w, h}) {
        if (version_ >= 50)
            i16(v);
        else
            i32(v);
    }
    u8(jitter);
    if (version_ >= 35)
        u8(shadow);
    if (version_ >= 80)
        i16(rotation);
    if (version_ < 50 && legacyLists) {
        i16(0);
        i16(0);
    }
    return *this;
}

} // namespace modeltest
