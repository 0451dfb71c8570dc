#include "swf/TextActorSwf.h"

#include "flash/FText.h"
#include "model/MultiLineTextActor.h"
#include "model/TextActor.h"
#include "platform/MulDiv.h"
#include "swf/ExportContext.h"
#include "swf/SwfFont.h"

namespace swf {

namespace {
const flash::FColor kWhite(255, 255, 255, 255);
}

// ---- single line --------------------------------------------------------------------------------

TextActorSwf::TextActorSwf(model::TextActor& actor) : ColorActorSwf(actor) {}

model::TextActor& TextActorSwf::text() const
{
    return static_cast<model::TextActor&>(actor_);
}

std::string TextActorSwf::textToShow() const
{
    const std::string& current = text().currentText();
    return current.empty() ? std::string(" ") : current;
}

float TextActorSwf::widthAtHeight(float height) const
{
    return designHeight_ > 0 ? static_cast<float>(textWidth_) * height / static_cast<float>(designHeight_)
                             : 0.0f;
}

void TextActorSwf::naturalSize(int& width, int& height) const
{
    model::Point size = actor_.getSize();
    width = textWidth_ / 20;
    height = size.y;
}

void TextActorSwf::currentSize(float& width, float& height) const
{
    actor_.getCurrentSizeF(width, height);
    if (text().getAlignment() != model::kAlignNone)
        width = widthAtHeight(height);
}

void TextActorSwf::currentPosition(float& x, float& y) const
{
    actor_.getCurrentPositionF(x, y);
    const std::int8_t alignment = text().getAlignment();
    if (alignment == model::kAlignNone || alignment == model::kAlignLeft)
        return;
    float w = 0, h = 0;
    actor_.getCurrentSizeF(w, h);
    const float t = widthAtHeight(h);
    if (alignment == model::kAlignCentre)
        x += (w - t) / 2;
    else if (alignment == model::kAlignRight)
        x += w - t;
}

void TextActorSwf::begin(int index)
{
    updateColour();
    SwfFont& font = exportContext().fonts->fontFor(text().font());
    const std::string shown = textToShow();

    // One pass over the glyphs: the record of the glyphs shown at the design height, and the text's
    // width in font units.
    designHeight_ = actor_.getSize().y * 20;
    naturalWidth_ = 0;
    auto glyphs = std::make_unique<flash::FTextGlyphRecord>();
    for (char ch : shown) {
        const int g = font.glyphIndex(static_cast<unsigned char>(ch));
        if (g < 0)
            continue;
        naturalWidth_ += font.glyphAdvance(g);
        glyphs->addEntry(
            g, static_cast<int>(static_cast<std::int64_t>(font.glyphAdvance(g)) * designHeight_ / 1024));
    }
    const std::int64_t wh = static_cast<std::int64_t>(naturalWidth_) * designHeight_;
    textWidth_ = wh < 1024 ? 2 : static_cast<std::int32_t>(wh / 1024);

    // The text is drawn around the point where its placement puts it: the text's own centre for
    // aligned text (the placement follows the alignment), the box's centre otherwise.
    float w = 0, h = 0;
    actor_.getCurrentSizeF(w, h);
    std::int32_t ox = 0, oy = 0;
    if (text().getAlignment() == model::kAlignNone) {
        const std::int32_t natural = (textWidth_ / 20) * 20;
        ox = -(natural / 2);
        oy = -(designHeight_ / 2);
    } else {
        ox = -(textWidth_ / 2);
        oy = static_cast<std::int32_t>(-h / 2) * 20;
    }

    auto definition = std::make_unique<flash::FDTDefineText2>(
        flash::FRect(ox, oy, ox + textWidth_, oy + designHeight_), flash::FMatrix::translation(ox, oy));
    definition->addRecord(std::make_unique<flash::FTextChangeRecord>(flash::FTextStyle{
        .fontId = font.fontId(), .textHeight = designHeight_, .colour = kWhite, .xOffset = 0, .yOffset = 0}));
    definition->addRecord(std::move(glyphs));
    start(std::move(definition), index);
}

// ---- multi-line ---------------------------------------------------------------------------------

MultiLineTextActorSwf::MultiLineTextActorSwf(model::MultiLineTextActor& actor) : ColorActorSwf(actor) {}

std::string MultiLineTextActorSwf::fieldText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        for (char ch : line)
            if (ch != '\r')
                text.push_back(ch);
        text.push_back('\n');
    }
    return text;
}

void MultiLineTextActorSwf::begin(int index)
{
    auto& model = static_cast<model::MultiLineTextActor&>(actor_);
    updateColour();
    SwfFont& font = exportContext().fonts->fontFor(model.textActor().font());
    const model::Point size = actor_.getSize();
    const std::int32_t w = size.x * 20, h = size.y * 20;

    const FontUnitsMetrics m = font.producer().fontMetrics();
    const std::int32_t pointHeight = model.textActor().font().height;
    const std::int32_t F =
        platform::mulDiv(static_cast<std::int64_t>(pointHeight) * 20,
                         static_cast<std::int64_t>(m.ascent + m.descent + m.internalLeading) * 96,
                         static_cast<std::int64_t>(m.ascent + m.descent) * 72);

    flash::FDTDefineEditText::Fields fields;
    fields.hasFont = true;
    fields.hasTextColour = true;
    fields.readOnly = true;
    fields.multiline = true;
    fields.hasText = true;
    fields.useOutlines = true;
    fields.noSelect = true;
    fields.hasLayout = true;
    fields.fontId = font.fontId();
    fields.fontHeight = F;
    fields.textColour = kWhite;
    switch (model.getAlignment()) {
    case model::kAlignLeft:
        fields.alignment = 0;
        break;
    case model::kAlignRight:
        fields.alignment = 1;
        break;
    case model::kAlignCentre:
        fields.alignment = 2;
        break;
    default:
        fields.alignment = 3;
        break;
    }
    fields.leading = F;
    fields.variableName = flash::FString(uniqueName(actor_));
    fields.initialText = flash::FString(fieldText(model.lines()));
    start(std::make_unique<flash::FDTDefineEditText>(flash::FRect(-(w / 2), -(h / 2), w / 2, h / 2), fields),
          index);
}

} // namespace swf
