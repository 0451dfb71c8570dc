// The tag codes of SWF movies up to version 4 (and the few later ones the reader recognises to say
// that it does not draw them).
#pragma once

#include <cstdint>
#include <string>

namespace render::tag {

inline constexpr std::uint16_t End = 0;
inline constexpr std::uint16_t ShowFrame = 1;
inline constexpr std::uint16_t DefineShape = 2;
inline constexpr std::uint16_t PlaceObject = 4;
inline constexpr std::uint16_t RemoveObject = 5;
inline constexpr std::uint16_t DefineBits = 6;
inline constexpr std::uint16_t DefineButton = 7;
inline constexpr std::uint16_t JPEGTables = 8;
inline constexpr std::uint16_t SetBackgroundColor = 9;
inline constexpr std::uint16_t DefineFont = 10;
inline constexpr std::uint16_t DefineText = 11;
inline constexpr std::uint16_t DoAction = 12;
inline constexpr std::uint16_t DefineFontInfo = 13;
inline constexpr std::uint16_t DefineSound = 14;
inline constexpr std::uint16_t StartSound = 15;
inline constexpr std::uint16_t DefineButtonSound = 17;
inline constexpr std::uint16_t SoundStreamHead = 18;
inline constexpr std::uint16_t SoundStreamBlock = 19;
inline constexpr std::uint16_t DefineBitsLossless = 20;
inline constexpr std::uint16_t DefineBitsJPEG2 = 21;
inline constexpr std::uint16_t DefineShape2 = 22;
inline constexpr std::uint16_t DefineButtonCxform = 23;
inline constexpr std::uint16_t Protect = 24;
inline constexpr std::uint16_t PlaceObject2 = 26;
inline constexpr std::uint16_t RemoveObject2 = 28;
inline constexpr std::uint16_t DefineShape3 = 32;
inline constexpr std::uint16_t DefineText2 = 33;
inline constexpr std::uint16_t DefineButton2 = 34;
inline constexpr std::uint16_t DefineBitsJPEG3 = 35;
inline constexpr std::uint16_t DefineBitsLossless2 = 36;
inline constexpr std::uint16_t DefineEditText = 37;
inline constexpr std::uint16_t DefineSprite = 39;
inline constexpr std::uint16_t ProductInfo = 41;
inline constexpr std::uint16_t FrameLabel = 43;
inline constexpr std::uint16_t SoundStreamHead2 = 45;
inline constexpr std::uint16_t DefineMorphShape = 46;
inline constexpr std::uint16_t DefineFont2 = 48;

// The tag's name as the format calls it ("DefineShape3"), or "tag N" for one this reader does not
// know.
std::string name(std::uint16_t code);

} // namespace render::tag
