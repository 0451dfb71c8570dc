/*
 * Maps a tag code to the name the format gives it, by a linear search of a fixed table. Codes not
 * in the table become "tag N".
 */
#include "render/TagCodes.h"

#include <array>
#include <utility>

namespace render::tag {

std::string name(std::uint16_t code)
{
    // The element count must match the entries. More entries fail to compile. Fewer would leave
    // pairs of {0, nullptr}, but these are never returned, because End has code 0 and is found
    // first. Code 25 has no constant in the header and is listed by its number.
    static constexpr std::array<std::pair<std::uint16_t, const char*>, 38> kNames{{
        {End, "End"},
        {ShowFrame, "ShowFrame"},
        {DefineShape, "DefineShape"},
        {PlaceObject, "PlaceObject"},
        {RemoveObject, "RemoveObject"},
        {DefineBits, "DefineBits"},
        {DefineButton, "DefineButton"},
        {JPEGTables, "JPEGTables"},
        {SetBackgroundColor, "SetBackgroundColor"},
        {DefineFont, "DefineFont"},
        {DefineText, "DefineText"},
        {DoAction, "DoAction"},
        {DefineFontInfo, "DefineFontInfo"},
        {DefineSound, "DefineSound"},
        {StartSound, "StartSound"},
        {DefineButtonSound, "DefineButtonSound"},
        {SoundStreamHead, "SoundStreamHead"},
        {SoundStreamBlock, "SoundStreamBlock"},
        {DefineBitsLossless, "DefineBitsLossless"},
        {DefineBitsJPEG2, "DefineBitsJPEG2"},
        {DefineShape2, "DefineShape2"},
        {DefineButtonCxform, "DefineButtonCxform"},
        {Protect, "Protect"},
        {PlaceObject2, "PlaceObject2"},
        {RemoveObject2, "RemoveObject2"},
        {DefineShape3, "DefineShape3"},
        {DefineText2, "DefineText2"},
        {DefineButton2, "DefineButton2"},
        {DefineBitsJPEG3, "DefineBitsJPEG3"},
        {DefineBitsLossless2, "DefineBitsLossless2"},
        {DefineEditText, "DefineEditText"},
        {DefineSprite, "DefineSprite"},
        {ProductInfo, "ProductInfo"},
        {FrameLabel, "FrameLabel"},
        {SoundStreamHead2, "SoundStreamHead2"},
        {DefineMorphShape, "DefineMorphShape"},
        {DefineFont2, "DefineFont2"},
        {25, "PathsArePostScript"},
    }};
    for (const auto& [c, n] : kNames)
        if (c == code)
            return n;
    // Example: name(99) gives "tag 99".
    return "tag " + std::to_string(code);
}

} // namespace render::tag
