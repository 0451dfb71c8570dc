/*
 * Draws a player's current display tree onto a Canvas, walking each clip's children in depth order
 * with the matrix and color transform built up from the root. draw sets player_ and canvas_, then
 * drawClip, drawRange, drawMasked and drawObject recurse through the tree. drawMasked points
 * canvas_ at offscreen canvases for a while, so every drawing call writes to whichever canvas is
 * current. Shapes go straight to the canvas, static text is drawn as font glyphs, and edit text
 * goes through layOutField with either the movie's glyph outlines or device font faces.
 */
#include "render/Renderer.h"

#include "render/TargetPath.h"
#include "render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Movies of this version or later pass true for drawShape's smoothing argument.
constexpr std::uint8_t kFirstVersionWithSmoothing = 8;
constexpr double kDefaultAdvanceShare = 0.5; // of the em, for a glyph whose font gives none

// The text of a field shown as players show HTML text here: the tags left out, the common
// entities as their characters.
std::string plainText(const std::string& html)
{
    std::string out;
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (inTag) {
            if (c == '>')
                inTag = false;
            continue;
        }
        if (c == '<') {
            inTag = true;
            // A line break is emitted for <br and </p>, and every other tag is dropped. For
            // example, "<p>a &amp; b</p>" becomes "a & b" once the trailing break is removed.
            if (html.compare(i, 3, "<br") == 0 || html.compare(i, 4, "</p>") == 0)
                out += '\r';
            continue;
        }
        static const std::pair<const char*, char> kEntities[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&nbsp;", ' '}};
        bool replaced = false;
        for (const auto& [name, ch] : kEntities) {
            const std::string_view n(name);
            if (html.compare(i, n.size(), n) == 0) {
                out += ch;
                // Skips the rest of the entity, and the loop's ++i then moves past its ';'. An '&'
                // that starts none of the listed entities is copied as it is.
                i += n.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += c;
    }
    // Breaks at the very end, such as the one from a closing </p>, are dropped.
    while (!out.empty() && out.back() == '\r')
        out.pop_back();
    return out;
}

} // namespace

StageView fitStage(const Rect& stage, int width, int height)
{
    StageView view;
    view.width = width;
    view.height = height;
    // Stage size in pixels, at least 1 so that an empty stage never causes a division by zero.
    const double stageWidth = std::max<double>(1, static_cast<double>(stage.width()) / kTwipsPerPixel);
    const double stageHeight = std::max<double>(1, static_cast<double>(stage.height()) / kTwipsPerPixel);
    // The smaller ratio makes the stage fit both ways: a 550 x 400 stage in 96 x 70 gives
    // min(0.1745, 0.175) = 0.1745.
    view.scale = std::min(width / stageWidth, height / stageHeight);
    // Centres the scaled stage in the spare room and moves the stage's own origin (xMin, yMin) to
    // the picture's corner; in the example above, offsetX is 0 and offsetY is about 0.09.
    view.offsetX = (width - stageWidth * view.scale) / 2 - stage.xMin / kTwipsPerPixel * view.scale;
    view.offsetY = (height - stageHeight * view.scale) / 2 - stage.yMin / kTwipsPerPixel * view.scale;
    return view;
}

// The bitmap lookup captures the movie by reference, so the movie must outlive the renderer.
Renderer::Renderer(const Movie& movie)
    : movie_(movie), deviceFonts_(movie.warnings()),
      bitmaps_([&movie](std::uint16_t id) { return movie.bitmap(id); })
{
}

Picture Renderer::draw(const Player& player, const StageView& view, Backdrop backdrop)
{
    Canvas canvas(view.width, view.height);
    // Otherwise the canvas is left as created, without clearing.
    if (backdrop == Backdrop::Background)
        canvas.clear(movie_.background());
    player_ = &player;
    canvas_ = &canvas;
    // The root matrix maps twips to picture pixels: view.scale is pixels per stage pixel, and a
    // stage pixel is 20 twips.
    const double s = view.scale / kTwipsPerPixel;
    drawClip(player.root(), Matrix{s, 0, 0, s, view.offsetX, view.offsetY}, ColorTransform{});
    // canvas_ points at this call's local canvas, so it is reset before that canvas goes away.
    canvas_ = nullptr;
    return canvas.picture();
}

void Renderer::drawClip(const Clip& clip, const Matrix& matrix, const ColorTransform& color)
{
    drawRange(clip, clip.children.begin(), clip.children.end(), matrix, color);
}

void Renderer::drawRange(const Clip& clip, Children from, Children to, const Matrix& matrix,
                         const ColorTransform& color)
{
    for (auto it = from; it != to; ++it) {
        const DisplayObject& object = it->second;
        if (object.clipDepth == 0) {
            if (object.visible)
                drawObject(clip, object, matrix * object.matrix, color * object.color);
            continue;
        }
        // The objects above the mask up to its clip depth, within this range.
        auto end = std::next(it);
        // For a mask at depth 3 with clip depth 6 and children at 4, 5, 6 and 7, end stops at 7,
        // so 4 to 6 go through the mask and 7 is drawn normally.
        while (end != to && end->first <= object.clipDepth)
            ++end;
        drawMasked(clip, object, std::next(it), end, matrix, color);
        // Leaves it on the last masked object so that ++it continues from end. Masks among the
        // masked objects are handled inside drawMasked's own drawRange.
        it = std::prev(end);
    }
}

void Renderer::drawMasked(const Clip& clip, const DisplayObject& mask, Children from, Children to,
                          const Matrix& matrix, const ColorTransform& color)
{
    // A mask with nothing under it draws nothing; the mask itself is never shown.
    if (from == to)
        return;
    if (maskNesting_ >= kLargestMaskNesting) {
        movie_.warnings().add("masks inside masked objects deeper than " +
                              std::to_string(kLargestMaskNesting) + " levels clip nothing");
        // Past the limit, the objects are drawn unmasked after a warning.
        drawRange(clip, from, to, matrix, color);
        return;
    }
    Canvas* const target = canvas_;
    Canvas coverage(target->width(), target->height());
    Canvas layer(target->width(), target->height());
    ++maskNesting_;
    // A mask counts by its shape alone: every fill drawn opaque.
    ColorTransform opaque;
    // Alpha becomes 255 whatever the fill, with colors unchanged, so coverage records the mask's
    // shape.
    opaque.aMul = 0;
    opaque.aAdd = 255;
    // canvas_ is switched so that drawObject and drawRange write to the offscreen canvases. It is
    // restored before the layer is composited onto the target through coverage.
    canvas_ = &coverage;
    drawObject(clip, mask, matrix * mask.matrix, opaque);
    canvas_ = &layer;
    drawRange(clip, from, to, matrix, color);
    canvas_ = target;
    --maskNesting_;
    target->drawMasked(layer, coverage);
}

void Renderer::drawObject(const Clip& parent, const DisplayObject& object, const Matrix& matrix,
                          const ColorTransform& color)
{
    if (object.clip) {
        drawClip(*object.clip, matrix, color);
        return;
    }
    const Character* character = movie_.character(object.characterId);
    // An id with no character draws nothing, and character kinds other than the three below are
    // not drawn.
    if (!character)
        return;
    if (const auto* shape = std::get_if<Shape>(character))
        canvas_->drawShape(*shape, matrix, color, bitmaps_, movie_.version() >= kFirstVersionWithSmoothing);
    else if (const auto* text = std::get_if<StaticText>(character))
        drawStaticText(*text, matrix, color);
    else if (const auto* field = std::get_if<EditText>(character))
        drawEditText(parent, *field, matrix, color);
}

void Renderer::drawStaticText(const StaticText& text, const Matrix& matrix, const ColorTransform& color)
{
    const Matrix base = matrix * text.matrix;
    for (const TextRun& run : text.runs) {
        const Font* font = movie_.font(run.fontId);
        if (!font) {
            movie_.warnings().add("font " + std::to_string(run.fontId) +
                                  " is used by a text but never defined");
            continue;
        }
        // Glyph outlines are in kGlyphUnitsPerEm units; they are scaled to the run's height and
        // placed at the pen position in the text's own space.
        const double scale = run.height / kGlyphUnitsPerEm;
        const Rgba c = color.apply(run.color);
        double x = run.x;
        for (const GlyphEntry& glyph : run.glyphs) {
            // A glyph index beyond the font's glyphs still moves the pen by its advance.
            if (glyph.index < font->glyphs.size())
                canvas_->drawGlyph(font->glyphs[glyph.index], base * Matrix{scale, 0, 0, scale, x, run.y}, c);
            x += glyph.advance;
        }
    }
}

void Renderer::drawEditText(const Clip& parent, const EditText& field, const Matrix& matrix,
                            const ColorTransform& color)
{
    std::string text = field.initialText;
    // A field bound to a variable that is found shows the variable's value instead of its initial
    // text.
    if (!field.variable.empty())
        if (const Value* v = findVariable(player_->root(), parent, field.variable, movie_.version()))
            text = v->toString(movie_.version());
    if (field.html)
        text = plainText(text);
    if (field.password)
        std::fill(text.begin(), text.end(), '*');
    // The border is drawn before the empty-text and missing-font checks, so a bordered field with
    // no text still shows its border.
    if (field.border)
        canvas_->strokeRectangle(field.bounds, matrix, color.apply(Rgba{0, 0, 0, 255}));
    if (text.empty() || !field.fontId)
        return;
    const Font* font = movie_.font(*field.fontId);
    const double size = field.fontHeight;
    const double em = size / kGlyphUnitsPerEm;
    const Rgba c = color.apply(field.color);
    // Outline glyphs are used only when the field asks for them and the font has some; otherwise a
    // device face is used.
    const bool outlines = field.useOutlines && font && !font->glyphs.empty();

    if (outlines) {
        const auto advance = [font, em, size](unsigned char code) {
            const std::optional<std::size_t> index = font->glyphFor(code);
            if (index && *index < font->advances.size())
                return font->advances[*index] * em;
            // A character with no glyph or no advance takes half the font size.
            return size * kDefaultAdvanceShare;
        };
        // Without layout data, ascent and descent default to 0.9 and 0.2 of the size.
        const double ascent = font->hasLayout ? font->ascent * em : size * 0.9;
        const double descent = font->hasLayout ? font->descent * em : size * 0.2;
        for (const PlacedGlyph& g : layOutField(field, text, advance, ascent, descent))
            if (const std::optional<std::size_t> index = font->glyphFor(g.code))
                canvas_->drawGlyph(font->glyphs[*index], matrix * Matrix{em, 0, 0, em, g.x, g.y}, c);
        return;
    }
    DeviceFace* face =
        deviceFonts_.face(standInFor(font ? font->name : "_sans"), font && font->bold, font && font->italic);
    if (!face)
        return;
    const auto advance = [face, em](unsigned char code) {
        const DeviceGlyph* g = face->glyph(code);
        // Characters the face lacks take no room.
        return g ? g->advance * em : 0.0;
    };
    for (const PlacedGlyph& g : layOutField(field, text, advance, face->ascent() * em, face->descent() * em))
        if (const DeviceGlyph* glyph = face->glyph(g.code))
            canvas_->drawGlyph(glyph->outline, matrix * Matrix{em, 0, 0, em, g.x, g.y}, c);
}

} // namespace render
