// The font description that design files and text actors carry: the Windows LOGFONTA layout.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

struct LogFont {
    std::int32_t height = 0; // < 0: em height in pixels; > 0: cell height (ascent + descent); 0: default
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0; // 400 regular, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[32] = {}; // Windows-1252 bytes, NUL-terminated when shorter than 32

    // The face name up to its first NUL (all 32 bytes when there is none).
    std::string_view face() const
    {
        std::string_view all(faceName, sizeof faceName);
        return all.substr(0, all.find('\0'));
    }

    // Stores at most 31 bytes of the name and clears the rest of the array.
    void setFace(std::string_view name)
    {
        for (std::size_t i = 0; i < sizeof faceName; ++i)
            faceName[i] = i < name.size() && i + 1 < sizeof faceName ? name[i] : '\0';
    }

    bool isBold() const { return weight > 400; }
    bool isItalic() const { return italic != 0; }

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

static_assert(sizeof(LogFont) == 60, "LogFont keeps the 60-byte Windows layout");

} // namespace platform
