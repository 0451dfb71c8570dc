// Helpers of the SWF writer tests: bytes of a tag or record, hex notation, and golden-byte tables.
#pragma once

#include <gtest/gtest.h>

#include "flash/FObj.h"
#include "flash/FObjCollection.h"
#include "flash/FSWFStream.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace flashtest {

using Bytes = std::vector<std::uint8_t>;

// "46 57 53" -> {0x46, 0x57, 0x53}
inline Bytes hex(const std::string& text)
{
    Bytes out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

inline std::string hexOf(const Bytes& bytes)
{
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i == 0 ? "%02X" : " %02X", bytes[i]);
        out += buf;
    }
    return out;
}

// What a writer puts into a fresh stream, flushed.
inline Bytes written(const std::function<void(flash::FSWFStream&)>& write)
{
    flash::FSWFStream out;
    write(out);
    out.flushBits();
    return out.toBytes();
}

inline Bytes bytesOf(const flash::FObj& object)
{
    return written([&](flash::FSWFStream& out) { object.writeTo(out); });
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct GoldenCase {
    const char* description;
    std::function<Bytes()> build;
    Bytes expected;
};

inline void expectGolden(const std::vector<GoldenCase>& cases)
{
    for (const GoldenCase& c : cases) {
        flash::FObjCollection::resetCharacterIds();
        EXPECT_EQ(hexOf(c.build()), hexOf(c.expected)) << c.description;
    }
    flash::FObjCollection::resetCharacterIds();
}

// Tests that build definitions start from character id 1.
class FlashTest : public ::testing::Test {
protected:
    void SetUp() override { flash::FObjCollection::resetCharacterIds(); }
    void TearDown() override { flash::FObjCollection::resetCharacterIds(); }
};

} // namespace flashtest
