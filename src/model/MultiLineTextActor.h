// Several lines of text; an inner text actor carries the font, color and alignment of all lines.
#pragma once

#include "model/ColorActor.h"
#include "model/TextActor.h"

#include <memory>
#include <string>
#include <vector>

namespace model {

class MultiLineTextActor : public ColorActor {
public:
    MultiLineTextActor();
    ~MultiLineTextActor() override;

    std::int16_t classId() const override { return 1140; }
    void write(ufos::ObjOutputStream& out) const override;
    void read(ufos::ObjInputStream& in) override;
    void resetForPlay() override;
    bool acceptsScript(bool timed, int kind) const override;
    std::string describe() const override;
    void setAttribute(std::uint8_t id, std::int16_t value) override;
    std::int16_t getAttribute(std::uint8_t id) const override;
    void setRotation(std::int16_t v) override;
    void setStyle(std::uint8_t styleBits) override;
    void collectActors(std::unordered_set<const Actor*>& into) const override;

    platform::ColorRef shownColor() const override;
    void setColor(platform::ColorRef c) override { textActor_->setColor(c); }
    platform::ColorRef getColor() const override { return textActor_->getColor(); }
    void setCurrentColor(platform::ColorRef c) override { textActor_->setCurrentColor(c); }
    platform::ColorRef getCurrentColor() const override { return textActor_->getCurrentColor(); }

    // The lines joined, each followed by a space unless it holds a line break or is the last.
    virtual std::string getText() const;
    virtual void setAlignment(std::int8_t a) { textActor_->setAlignment(a); }
    virtual std::int8_t getAlignment() const { return textActor_->getAlignment(); }

    TextActor& textActor() const { return *textActor_; }
    const std::vector<std::string>& lines() const { return lines_; }
    void setLines(std::vector<std::string> lines) { lines_ = std::move(lines); }
    const std::vector<std::string>& currentLines() const { return currentLines_; }
    void setCurrentLines(std::vector<std::string> lines) { currentLines_ = std::move(lines); }

    // Lines with every line break inside them split out, as the player expects them.
    static std::vector<std::string> splitForPlayer(const std::vector<std::string>& lines);
    // Reads a line count and the lines (split for the player in player files).
    static std::vector<std::string> readLines(ufos::ObjInputStream& in);
    static void writeLines(ufos::ObjOutputStream& out, const std::vector<std::string>& lines);

private:
    std::unique_ptr<TextActor> textActor_;
    std::vector<std::string> lines_;
    std::vector<std::string> currentLines_;
};

} // namespace model
