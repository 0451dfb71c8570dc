#include <gtest/gtest.h>

#include <cstring>

#include "platform/LogFont.h"

namespace {

TEST(LogFont, FaceNameIsAtMost31BytesAndReadsUpToItsNul)
{
    platform::LogFont f;
    f.setFace("Arial");
    EXPECT_EQ(f.face(), "Arial");
    f.setFace("A face name longer than thirty-one bytes");
    EXPECT_EQ(f.face(), "A face name longer than thirty-");
    EXPECT_EQ(f.faceName[31], '\0');
    f.setFace("Tahoma");
    EXPECT_EQ(f.face(), "Tahoma");
    EXPECT_EQ(f.faceName[7], '\0'); // the rest cleared, so equal descriptions compare equal
    platform::LogFont g;
    g.setFace("Tahoma");
    EXPECT_EQ(f, g);

    std::memset(f.faceName, 'x', sizeof f.faceName); // no NUL at all, as a damaged file may hold
    EXPECT_EQ(f.face().size(), 32u);
}

TEST(LogFont, BoldAboveWeight400AndItalicByte)
{
    platform::LogFont f;
    f.weight = 400;
    EXPECT_FALSE(f.isBold());
    f.weight = 401;
    EXPECT_TRUE(f.isBold());
    f.italic = 255;
    EXPECT_TRUE(f.isItalic());
}

} // namespace
