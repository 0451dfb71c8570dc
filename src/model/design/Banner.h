// A banner: a text that the studio animates by one of nine effects. Its generated text actors are
// its children, stored like any group's.
#pragma once

#include "model/DesignActor.h"
#include "model/design/TextProperties.h"

#include <memory>
#include <string>

namespace model {

class Banner : public DesignActor {
public:
    Banner() = default;
    ~Banner() override;

    std::int16_t classId() const override { return 7110; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    std::string describe() const override { return "Banner: " + text_; }

    // Generates the banner's text actors and their scene-start scripts from the text, the effect and
    // the start time (see Banner.cpp for what each effect does). Every old child is destroyed.
    virtual void rebuild();

    const std::string& text() const { return text_; }
    void setText(const std::string& t) { text_ = t; }
    // One of the effects 0 to 8.
    std::uint8_t effect() const { return effect_; }
    void setEffect(std::uint8_t e) { effect_ = e; }
    // When the generated scripts begin, in milliseconds.
    std::int32_t startTime() const { return startTime_; }
    void setStartTime(std::int32_t ms) { startTime_ = ms; }
    // Color and font of the generated text; may be null.
    TextProperties* textStyle() const { return textStyle_.get(); }
    void setTextStyle(std::unique_ptr<TextProperties> style) { textStyle_ = std::move(style); }

private:
    std::string text_;
    std::uint8_t effect_ = 0;
    std::int32_t startTime_ = 0;
    std::unique_ptr<TextProperties> textStyle_;
};

} // namespace model
