// A font description with the Windows LOGFONTA layout: what text actors store and what the font
// layer resolves to an installed face.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace platform {

struct LogFont {
    std::int32_t height = 0; // negative: em height; positive: cell height
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0; // 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[32] = {}; // Windows-1252 bytes, zero-terminated

    std::string face() const { return std::string(faceName, strnlen(faceName, sizeof faceName)); }
    // Copies at most 31 bytes and terminates.
    void setFace(const std::string& name)
    {
        std::memset(faceName, 0, sizeof faceName);
        std::memcpy(faceName, name.data(), name.size() < sizeof faceName ? name.size() : sizeof faceName - 1);
    }
};

static_assert(sizeof(LogFont) == 60, "LogFont keeps the Windows layout");

} // namespace platform
