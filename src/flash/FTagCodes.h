// Tag codes of the published SWF format that this writer produces.
#pragma once

#include <cstdint>

namespace flash::tag {

// End closes a tag list; a sprite writes it as an empty tag after its timeline.
inline constexpr std::uint16_t End = 0;
inline constexpr std::uint16_t ShowFrame = 1;
inline constexpr std::uint16_t RemoveObject = 5;
inline constexpr std::uint16_t SetBackgroundColor = 9;
inline constexpr std::uint16_t DoAction = 12;
inline constexpr std::uint16_t DefineSound = 14;
inline constexpr std::uint16_t StartSound = 15;
inline constexpr std::uint16_t DefineBitsLossless = 20;
inline constexpr std::uint16_t DefineBitsJPEG2 = 21;
// The placement tag that FDTSprite::addMove describes.
inline constexpr std::uint16_t PlaceObject2 = 26;
inline constexpr std::uint16_t RemoveObject2 = 28;
inline constexpr std::uint16_t DefineShape3 = 32;
// Written by FDTDefineText2 with the bit widths of its glyph fields.
inline constexpr std::uint16_t DefineText2 = 33;
inline constexpr std::uint16_t DefineButton2 = 34;
inline constexpr std::uint16_t DefineBitsLossless2 = 36;
// Written by FDTDefineEditText.
inline constexpr std::uint16_t DefineEditText = 37;
// Written by FDTSprite with its id, frame count, timeline and End.
inline constexpr std::uint16_t DefineSprite = 39;
inline constexpr std::uint16_t FrameLabel = 43;
inline constexpr std::uint16_t DefineFont2 = 48;

} // namespace flash::tag
