// A single line of text in one font, with an alignment.
#pragma once

#include "model/ColorActor.h"
#include "platform/LogFont.h"

#include <string>

namespace model {

// Streamed by TextActor::write as one signed byte; kAlignNone, at 100, lies outside the -1 ... 1
// range of left, centre and right.
enum Alignment : std::int8_t {
    kAlignLeft = -1,
    kAlignCentre = 0,
    kAlignRight = 1,
    kAlignNone = 100,
};

// Its font, text and alignment are streamed after the colour actor's own fields.
class TextActor : public ColorActor {
public:
    TextActor();
    TextActor(int x, int y, int width, int height, platform::ColorRef color, const std::string& text);

    std::int16_t classId() const override { return 1102; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    void resetForPlay() override;
    bool acceptsScript(bool timed, int kind) const override;
    std::string describe() const override;
    void setStyle(std::uint8_t styleBits) override;

    virtual std::uint8_t getFontStyle() const;
    virtual void setAlignment(std::int8_t a) { alignment_ = a; }
    virtual std::int8_t getAlignment() const { return alignment_; }

    const platform::LogFont& font() const { return font_; }
    void setFont(const platform::LogFont& f) { font_ = f; }
    const platform::LogFont& currentFont() const { return currentFont_; }
    platform::LogFont& mutableCurrentFont() { return currentFont_; }
    const std::string& text() const { return text_; }
    void setText(const std::string& t) { text_ = t; }
    const std::string& currentText() const { return currentText_; }
    void setCurrentText(const std::string& t) { currentText_ = t; }
    std::uint8_t currentStyle() const { return currentStyle_; }

    static platform::LogFont defaultFont();

private:
    // The current font, text and style are play-time copies: they are not streamed, and
    // resetForPlay resets them from font_ and text_.
    platform::LogFont currentFont_;
    platform::LogFont font_;
    std::string currentText_;
    std::string text_;
    std::uint8_t currentStyle_ = 0;
    // New actors are centred.
    std::int8_t alignment_ = kAlignCentre;
};

} // namespace model
