/*
 * Builds the Flash text definitions for single-line and multi-line text actors. The single-line
 * begin lays the shown string out in glyphs of a font from the shared font dictionary, measures
 * its width and defines static text around an origin chosen by alignment. currentSize and
 * currentPosition then scale that width to the current height, so aligned text keeps its
 * proportions as it is resized. The multi-line begin defines a read-only edit field holding the
 * actor's lines, sized to the actor, with a font height derived from the face's metrics. Both
 * update the colour first and hand the definition and index to start.
 */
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
    // An empty text becomes a single space, so the string laid out is never empty.
    return current.empty() ? std::string(" ") : current;
}

float TextActorSwf::widthAtHeight(float height) const
{
    // Scales the measured width by height over design height: 2000 twips at a design height of 400
    // twips gives 100 at a height of 20 pixels. A design height of zero gives 0 instead of
    // dividing by zero.
    return designHeight_.value() > 0
               ? static_cast<float>(textWidth_.value()) * height / static_cast<float>(designHeight_.value())
               : 0.0f;
}

flash::TwipsSize TextActorSwf::naturalSize() const
{
    return {flash::Twips::fromPixels(textWidth_.toPixels()), flash::Twips::fromPixels(actor_.getSize().y)};
}

PixelPoint TextActorSwf::currentSize() const
{
    PixelPoint size = ActorSwf::currentSize();
    // Only aligned text takes its width from the measured text; unaligned text keeps the box's
    // width.
    if (text().getAlignment() != model::kAlignNone)
        size.x = widthAtHeight(size.y);
    return size;
}

PixelPoint TextActorSwf::currentPosition() const
{
    PixelPoint p = ActorSwf::currentPosition();
    const std::int8_t alignment = text().getAlignment();
    // Left and unaligned text stay where the box is. With a box 200 wide and text 120 wide,
    // centred text moves right by 40 and right-aligned text by 80.
    if (alignment == model::kAlignNone || alignment == model::kAlignLeft)
        return p;
    const PixelPoint box = ActorSwf::currentSize();
    const float t = widthAtHeight(box.y);
    if (alignment == model::kAlignCentre)
        p.x += (box.x - t) / 2;
    else if (alignment == model::kAlignRight)
        p.x += box.x - t;
    return p;
}

void TextActorSwf::begin(int index)
{
    updateColor();
    SwfFont& font = exportContext().fonts->fontFor(text().font());
    const std::string shown = textToShow();

    // One pass over the glyphs: the record of the glyphs shown at the design height, and the text's
    // width in font units.
    designHeight_ = flash::Twips::fromPixels(actor_.getSize().y);
    // Advances are in 1024ths of the height, so advance times height over 1024 is the step in
    // twips: 512 at a height of 400 gives 200.
    const std::int64_t height = designHeight_.value();
    naturalWidth_ = 0;
    auto glyphs = std::make_unique<flash::FTextGlyphRecord>();
    for (char ch : shown) {
        const int g = font.glyphIndex(static_cast<unsigned char>(ch));
        // A character with no glyph in the font is skipped, both in the record and in the width.
        if (g < 0)
            continue;
        naturalWidth_ += font.glyphAdvance(g);
        glyphs->addEntry(g,
                         static_cast<int>(static_cast<std::int64_t>(font.glyphAdvance(g)) * height / 1024));
    }
    const std::int64_t wh = static_cast<std::int64_t>(naturalWidth_) * height;
    // A product below 1024, including no glyphs at all, would give a width of 0, so 2 twips is
    // used and the bounds never have zero width.
    textWidth_ = flash::Twips(wh < 1024 ? 2 : static_cast<std::int32_t>(wh / 1024));

    // The text is drawn around the point where its placement puts it: the text's own centre for
    // aligned text (the placement follows the alignment), the box's centre otherwise.
    flash::TwipsPoint origin;
    if (text().getAlignment() == model::kAlignNone) {
        // naturalSize's width is textWidth_ converted to pixels and back, so unaligned text is
        // centred on that converted width.
        origin = {-(naturalSize().width / 2), -(designHeight_ / 2)};
    } else {
        // Half the current height, in whole pixels toward zero.
        const PixelPoint box = ActorSwf::currentSize();
        // A height of 25 pixels gives -12.5, which the cast turns into -12, that is -240 twips.
        origin = {-(textWidth_ / 2), flash::Twips::fromPixels(static_cast<std::int32_t>(-box.y / 2))};
    }

    // The bounds run from the origin across the measured width and the design height, and the
    // matrix moves the glyphs to that same origin.
    auto definition = std::make_unique<flash::FDTDefineText2>(
        flash::FRect(origin.x, origin.y, origin.x + textWidth_, origin.y + designHeight_),
        flash::FMatrix::translation(origin.x.value(), origin.y.value()));
    definition->addRecord(
        std::make_unique<flash::FTextChangeRecord>(flash::FTextStyle{.fontId = font.fontId(),
                                                                     .textHeight = designHeight_.value(),
                                                                     .color = kWhite,
                                                                     .xOffset = 0,
                                                                     .yOffset = 0}));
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
    updateColor();
    SwfFont& font = exportContext().fonts->fontFor(model.textActor().font());
    const model::Point size = actor_.getSize();
    const flash::Twips w = flash::Twips::fromPixels(size.x), h = flash::Twips::fromPixels(size.y);

    // The font's height in points, as pixels at 96 per inch, with the internal leading.
    const FontUnitsMetrics m = font.producer().fontMetrics();
    const std::int32_t pointHeight = model.textActor().font().height;
    // F is the point height in twips at 96 per inch, scaled by the ratio of (ascent + descent +
    // leading) to (ascent + descent). For 12 points with ascent + descent 2048, no leading gives
    // 240·96/72 = 320 twips, and a leading of 256 gives 360.
    const std::int32_t F =
        platform::mulDiv(static_cast<std::int64_t>(pointHeight) * flash::Twips::kPerPixel,
                         static_cast<std::int64_t>(m.ascent + m.descent + m.internalLeading) * 96,
                         static_cast<std::int64_t>(m.ascent + m.descent) * 72);

    flash::FDTDefineEditText::Fields fields;
    fields.hasFont = true;
    fields.hasTextColor = true;
    fields.readOnly = true;
    fields.multiline = true;
    fields.hasText = true;
    fields.useOutlines = true;
    fields.noSelect = true;
    fields.hasLayout = true;
    fields.fontId = font.fontId();
    fields.fontHeight = F;
    fields.textColor = kWhite;
    // Left maps to 0, right to 1 and centre to 2; any other alignment value gives 3.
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
    // The field's bounds are centred on the actor's origin and span the actor's whole size.
    start(std::make_unique<flash::FDTDefineEditText>(flash::FRect(-(w / 2), -(h / 2), w / 2, h / 2), fields),
          index);
}

} // namespace swf
