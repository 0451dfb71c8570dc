/*
 * Keeps a stored font, text and alignment, which are what write and read stream, alongside current
 * copies that change during play. resetForPlay copies the stored font and text back and derives
 * the current style from the stored font.
 */
#include "model/TextActor.h"

#include "model/InstantScript.h"
#include "model/JavaFont.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

platform::LogFont TextActor::defaultFont()
{
    // Height 10, weight 400 and the Arial face; both fonts of a new actor start from this.
    platform::LogFont font;
    font.height = 10;
    font.weight = 400;
    font.charSet = 1;
    font.setFace("Arial");
    return font;
}

TextActor::TextActor() : currentFont_(defaultFont()), font_(defaultFont()) {}

TextActor::TextActor(int x, int y, int width, int height, platform::ColorRef color, const std::string& text)
    : ColorActor(x, y, width, height, color), currentFont_(defaultFont()), font_(defaultFont()),
      currentText_(text), text_(text)
{
}

void TextActor::write(ufos::ObjOutputStream& out) const
{
    ColorActor::write(out);
    JavaFont::write(out, font_);
    out.writeString(text_);
    out.writeI8(alignment_);
}

void TextActor::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    ColorActor::read(in);
    JavaFont::read(in, font_);
    text_ = in.readString();
    alignment_ = in.readI8();
}

void TextActor::resetForPlay()
{
    ColorActor::resetForPlay();
    currentFont_ = font_;
    currentStyle_ = getFontStyle();
    currentText_ = text_;
}

bool TextActor::acceptsScript(bool timed, int kind) const
{
    // Adds three untimed text operations to what a colour actor accepts; no timed kind is added.
    return ColorActor::acceptsScript(timed, kind) ||
           (!timed && (kind == oSetTextSingle || kind == oSetFont || kind == oSetFontStyle));
}

std::string TextActor::describe() const
{
    return "Text Actor  " + colorText();
}

void TextActor::setStyle(std::uint8_t styleBits)
{
    // Only the current font is restyled, so a later resetForPlay brings back the stored font's
    // style.
    currentStyle_ = styleBits;
    JavaFont::applyStyle(currentFont_, styleBits);
}

std::uint8_t TextActor::getFontStyle() const
{
    return JavaFont::styleOf(font_);
}

} // namespace model
