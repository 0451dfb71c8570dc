// Text exports: a single line as static text in an embedded font, and multi-line text as a
// read-only text field drawn with the embedded outlines.
#pragma once

#include "swf/ColorActorSwf.h"

#include <cstdint>
#include <string>

namespace model {
class MultiLineTextActor;
class TextActor;
} // namespace model

namespace swf {

class SwfFont;

class TextActorSwf : public ColorActorSwf {
public:
    explicit TextActorSwf(model::TextActor& actor);
    void begin(int index) override;
    // The design size with the width replaced by the text's own width (in whole pixels).
    flash::TwipsSize naturalSize() const override;
    // Aligned text keeps its proportions while the box is resized: its width follows the height.
    PixelPoint currentSize() const override;
    // Aligned text sits at its place in the box.
    PixelPoint currentPosition() const override;
    // The text shown: the current text, or one space.
    virtual std::string textToShow() const;
    // Sum of the advances of the characters that have a glyph, in 1024 units.
    std::int32_t naturalWidth() const { return naturalWidth_; }
    // The text's width at the design height.
    flash::Twips textWidth() const { return textWidth_; }

private:
    model::TextActor& text() const;
    float widthAtHeight(float height) const;

    std::int32_t naturalWidth_ = 0;
    flash::Twips textWidth_{2};
    flash::Twips designHeight_;
};

class MultiLineTextActorSwf : public ColorActorSwf {
public:
    explicit MultiLineTextActorSwf(model::MultiLineTextActor& actor);
    void begin(int index) override;
    // The field's text: every design line without carriage returns, each ended by a line feed.
    static std::string fieldText(const std::vector<std::string>& lines);
};

} // namespace swf
