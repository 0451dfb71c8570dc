/*
 * Keeps a list of lines and an owned inner TextActor that carries the font, color and alignment.
 * Lines are stored as a 16-bit count followed by strings, and player streams split embedded line
 * breaks into separate lines on both read and write. read replaces a missing inner actor, clears
 * its parent, and moves an old file's event from it to the outer actor. Font height, rotation and
 * style changes are forwarded to the inner actor, and the shown color is the inner actor's current
 * color.
 */
#include "model/MultiLineTextActor.h"

#include "model/Attributes.h"
#include "model/InstantScript.h"
#include "model/SEvent.h"
#include "model/ScriptGroup.h"
#include "ufos/ObjInputStream.h"
#include "ufos/ObjOutputStream.h"

namespace model {

MultiLineTextActor::MultiLineTextActor() : textActor_(std::make_unique<TextActor>())
{
    textActor_->setAlignment(kAlignLeft);
}

MultiLineTextActor::~MultiLineTextActor() = default;

// "\r\n" counts as one break, and a lone '\r' or '\n' counts as one each. For example, {"a\r\nb",
// "c"} gives {"a", "b", "c"}, and "x\n" gives "x" and "".
std::vector<std::string> MultiLineTextActor::splitForPlayer(const std::vector<std::string>& lines)
{
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        std::string current;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\r' || c == '\n') {
                result.push_back(current);
                current.clear();
                if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n')
                    ++i;
            } else {
                current += c;
            }
        }
        result.push_back(current);
    }
    return result;
}

std::vector<std::string> MultiLineTextActor::readLines(ufos::ObjInputStream& in)
{
    const std::int16_t count = in.readI16();
    in.checkCount(count, 1);
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(in.readString());
    return in.isPlayer() ? splitForPlayer(lines) : lines;
}

void MultiLineTextActor::writeLines(ufos::ObjOutputStream& out, const std::vector<std::string>& lines)
{
    const std::vector<std::string> written = out.isPlayer() ? splitForPlayer(lines) : lines;
    out.writeI16(static_cast<std::int16_t>(written.size()));
    for (const std::string& line : written)
        out.writeString(line);
}

void MultiLineTextActor::write(ufos::ObjOutputStream& out) const
{
    Actor::write(out);
    out.writeObject(textActor_.get());
    writeLines(out, lines_);
}

void MultiLineTextActor::read(ufos::ObjInputStream& in)
{
    ReadScope scope(*this);
    Actor::read(in);
    // A missing inner actor is replaced by one with the same left alignment the constructor sets.
    textActor_ = takeRead(in, in.readObjectAs<TextActor>());
    if (!textActor_) {
        textActor_ = std::make_unique<TextActor>();
        textActor_->setAlignment(kAlignLeft);
    }
    textActor_->setParent(nullptr);
    if (in.version() < 48 && !textActor_->events().empty()) {
        // Old files kept the actor's event on the inner text actor.
        std::unique_ptr<SEvent> event = textActor_->takeEvent(textActor_->events().back().get());
        event->setOwner(this);
        appendEvent(std::move(event));
    }
    lines_ = readLines(in);
}

void MultiLineTextActor::resetForPlay()
{
    ColorActor::resetForPlay();
    // Play starts again from the stored lines, whatever text operations changed during the last
    // run.
    currentLines_ = lines_;
    textActor_->resetForPlay();
}

bool MultiLineTextActor::acceptsScript(bool timed, int kind) const
{
    // Timed scripts are accepted only for attributes from aPath to aFontHeight. Instant scripts
    // add the multi-line text and font operations to what Actor accepts.
    if (timed)
        return kind >= aPath && kind <= aFontHeight;
    return Actor::acceptsScript(timed, kind) || kind == oSetTextMulti || kind == oSetFont ||
           kind == oSetFontStyle;
}

std::string MultiLineTextActor::describe() const
{
    return "Multi-Line Text  " + Actor::describe();
}

void MultiLineTextActor::setAttribute(std::uint8_t id, std::int16_t value)
{
    // The height goes to the inner actor's current font, so the stored font stays as it is.
    // Rotation is also kept here as rotationOffset_.
    if (id == aFontHeight) {
        textActor_->mutableCurrentFont().height = value;
    } else if (id == aRotation) {
        rotationOffset_ = value;
        textActor_->setAttribute(aRotation, value);
    } else {
        ColorActor::setAttribute(id, value);
    }
}

std::int16_t MultiLineTextActor::getAttribute(std::uint8_t id) const
{
    if (id == aFontHeight)
        return static_cast<std::int16_t>(textActor_->currentFont().height);
    return ColorActor::getAttribute(id);
}

void MultiLineTextActor::setRotation(std::int16_t v)
{
    ColorActor::setRotation(v);
    textActor_->setRotation(v);
}

void MultiLineTextActor::setStyle(std::uint8_t styleBits)
{
    textActor_->setStyle(styleBits);
}

void MultiLineTextActor::collectActors(std::unordered_set<const Actor*>& into) const
{
    ColorActor::collectActors(into);
    textActor_->collectActors(into);
}

platform::ColorRef MultiLineTextActor::shownColor() const
{
    return platform::resolveColor(textActor_->getCurrentColor());
}

std::string MultiLineTextActor::getText() const
{
    std::string text;
    // Lines are joined with a space unless a line contains "\r\n", so {"a", "b"} gives "a b" and
    // {"a\r\n", "b"} gives "a\r\nb".
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        if (i + 1 < lines_.size() && lines_[i].find("\r\n") == std::string::npos)
            text += " ";
    }
    return text;
}

} // namespace model
