/*
 * Reads a movie's tags into its dictionary and main timeline. read unpacks the file, then passes
 * each top-level tag to define, which sorts it. Control tags are collected for the timeline being
 * built, sound tags the player skips are noted, and definitions are parsed and stored under their
 * character id. DefineSprite calls define again for its inner tags at a deeper nesting. Every
 * definition, however deep, goes into the same maps, and one edge count bounds the shapes and
 * glyphs of the whole movie. Bitmaps stay raw until bitmap() first decodes them.
 */
#include "render/Movie.h"

#include "render/TagCodes.h"

#include <string>

namespace render {

namespace {

// Sound tags that the player does not play (a button's sounds need a mouse; streams are not
// followed): noted for what makes a sound track to tell.
bool isOtherSoundTag(std::uint16_t code)
{
    switch (code) {
    case tag::DefineButtonSound:
    case tag::SoundStreamHead:
    case tag::SoundStreamBlock:
    case tag::SoundStreamHead2:
        return true;
    default:
        return false;
    }
}

// Tags that draw nothing (the movie's own information): read past without a word.
bool drawsNothing(std::uint16_t code)
{
    switch (code) {
    case tag::Protect:
    case tag::ProductInfo:
    case 16: // StopSound
    case 25: // PathsArePostScript
    case 56: // ExportAssets
    case 58: // EnableDebugger
    case 63: // DebugID
    case 64: // EnableDebugger2
    case 65: // ScriptLimits
    case 69: // FileAttributes
    case 77: // Metadata
    case 88: // DefineFontName
        return true;
    default:
        return false;
    }
}

bool isControlTag(std::uint16_t code)
{
    switch (code) {
    case tag::ShowFrame:
    case tag::PlaceObject:
    case tag::RemoveObject:
    case tag::DoAction:
    case tag::PlaceObject2:
    case tag::RemoveObject2:
    case tag::FrameLabel:
    case tag::StartSound:
        return true;
    default:
        return false;
    }
}

std::string what(const Tag& t, std::uint16_t id)
{
    return tag::name(t.code) + " (character " + std::to_string(id) + ")";
}

} // namespace

Expected<std::unique_ptr<Movie>> Movie::read(std::span<const std::uint8_t> bytes, Warnings& warnings)
{
    Expected<MovieFile> file = MovieFile::read(bytes);
    if (!file)
        return platform::Unexpected(file.error());
    // Plain new is used because the constructor is private; the tags define reads are views into
    // file_'s bytes, which the movie now owns.
    std::unique_ptr<Movie> movie(new Movie(std::move(*file), warnings));
    TagList list = movie->file_.tags();
    if (!list.problem.empty())
        warnings.add("the movie is damaged (" + list.problem + "); it is played as far as it goes");
    std::vector<Tag> controlTags;
    for (const Tag& t : list.tags)
        movie->define(t, controlTags, 0);
    // The timeline is built after every tag has been defined, from the control tags in file order
    // and the header's frame count.
    movie->timeline_ = makeTimeline(controlTags, movie->header().frameCount);
    return movie;
}

std::size_t Movie::edgesOf(const Shape& shape) const
{
    std::size_t n = 0;
    for (const ShapeLayer& layer : shape.layers)
        n += layer.edges.size();
    return n;
}

void Movie::define(const Tag& t, std::vector<Tag>& controlTags, int spriteNesting)
{
    // Control tags are checked first, so their bodies are not parsed here. StartSound sets the
    // flag whichever timeline it sits in, sprites included.
    if (isControlTag(t.code)) {
        startsSounds_ = startsSounds_ || t.code == tag::StartSound;
        controlTags.push_back(t);
        return;
    }
    if (isOtherSoundTag(t.code)) {
        otherSoundTags_.insert(t.code);
        return;
    }
    if (drawsNothing(t.code))
        return;
    BitReader in(t.body);
    // The two tags below carry no character id, so they are handled before the id is read.
    if (t.code == tag::SetBackgroundColor) {
        background_ = readRgb(in);
        return;
    }
    if (t.code == tag::JPEGTables) {
        // This view is kept for DefineBits bitmaps, which bitmap() decodes later with these
        // tables; a second JPEGTables replaces the first.
        jpegTables_ = t.body;
        return;
    }
    const std::uint16_t id = in.u16();
    if (in.overrun()) {
        warnings_->add(tag::name(t.code) + " is cut short and is not drawn");
        return;
    }
    // A definition's edges are added to the movie's total only when they fit. With 3,999,900 edges
    // counted, a 200-edge shape is refused with a warning, while a later 50-edge one is still
    // taken.
    const auto budgetAllows = [this, &t, id](std::size_t edges) {
        if (edgeCount_ + edges > kLargestMovieEdgeCount) {
            warnings_->add(what(t, id) + " is not drawn: the movie's shapes hold more than " +
                           std::to_string(kLargestMovieEdgeCount) + " edges");
            return false;
        }
        edgeCount_ += edges;
        return true;
    };
    switch (t.code) {
    case tag::DefineShape:
    case tag::DefineShape2:
    case tag::DefineShape3: {
        Expected<Shape> shape = readShape(t.code, in);
        if (!shape) {
            warnings_->add(what(t, id) + " cannot be read (" + shape.error().message + ") and is not drawn");
            return;
        }
        if (shape->truncated)
            warnings_->add(what(t, id) + " is damaged or too large; only its first edges are drawn");
        // try_emplace keeps the first definition of an id and drops any later one.
        if (budgetAllows(edgesOf(*shape)))
            characters_.try_emplace(id, std::move(*shape));
        return;
    }
    case tag::DefineFont:
    case tag::DefineFont2: {
        Expected<Font> font = t.code == tag::DefineFont ? readFont1(in) : readFont2(in);
        if (!font) {
            warnings_->add(what(t, id) + " cannot be read (" + font.error().message +
                           "); its texts are not drawn");
            return;
        }
        // A font's glyphs draw on the same edge budget as shapes.
        std::size_t edges = 0;
        for (const Shape& glyph : font->glyphs)
            edges += edgesOf(glyph);
        if (budgetAllows(edges))
            fonts_.try_emplace(id, std::move(*font));
        return;
    }
    case tag::DefineFontInfo: {
        // Only a font read earlier and kept within the edge budget takes the info; otherwise the
        // tag is passed over without a warning.
        auto it = fonts_.find(id);
        if (it != fonts_.end())
            readFontInfo(in, it->second);
        return;
    }
    case tag::DefineText:
    case tag::DefineText2:
        characters_.try_emplace(id, readStaticText(t.code, in));
        return;
    case tag::DefineEditText:
        characters_.try_emplace(id, readEditText(in));
        return;
    case tag::DefineButton:
    case tag::DefineButton2: {
        Expected<Button> button = t.code == tag::DefineButton ? readButton(in) : readButton2(in);
        if (!button) {
            warnings_->add(what(t, id) + " cannot be read (" + button.error().message + ") and is not drawn");
            return;
        }
        characters_.try_emplace(id, std::move(*button));
        return;
    }
    case tag::DefineButtonCxform: {
        // The color transforms apply only when the id names a button defined earlier.
        auto it = characters_.find(id);
        if (it != characters_.end())
            if (Button* button = std::get_if<Button>(&it->second))
                readButtonColorTransforms(in, *button);
        return;
    }
    case tag::DefineBits:
    case tag::DefineBitsJPEG2:
    case tag::DefineBitsJPEG3:
    case tag::DefineBitsLossless:
    case tag::DefineBitsLossless2:
        // The rest of the body is kept undecoded until the first bitmap() call for this id.
        bitmapSources_.try_emplace(id, BitmapSource{t.code, in.rest()});
        return;
    case tag::DefineSound: {
        Expected<SoundDefinition> sound = readSoundDefinition(id, in.rest());
        if (!sound) {
            warnings_->add(what(t, id) + " cannot be read (" + sound.error().message + ") and is not played");
            return;
        }
        sounds_.try_emplace(id, *sound);
        return;
    }
    case tag::DefineSprite: {
        // This bound stops define from recursing without limit through sprites defined inside
        // sprites.
        if (spriteNesting >= kLargestDefinitionNesting) {
            warnings_->add("sprites defined inside one another deeper than " +
                           std::to_string(kLargestDefinitionNesting) + " levels are not read");
            return;
        }
        const std::uint16_t frames = in.u16();
        TagList list = readTags(in.rest());
        if (!list.problem.empty())
            warnings_->add(what(t, id) + " is damaged (" + list.problem +
                           "); it is played as far as it goes");
        std::vector<Tag> spriteTags;
        // Inner definitions land in the movie's shared maps; only the sprite's control tags go
        // into spriteTags for its own timeline.
        for (const Tag& inner : list.tags)
            define(inner, spriteTags, spriteNesting + 1);
        characters_.try_emplace(id, Sprite{makeTimeline(spriteTags, frames)});
        return;
    }
    default:
        warnings_->add(tag::name(t.code) + " is not drawn: this renderer does not support it");
        return;
    }
}

const Character* Movie::character(std::uint16_t id) const
{
    const auto it = characters_.find(id);
    return it == characters_.end() ? nullptr : &it->second;
}

const Font* Movie::font(std::uint16_t id) const
{
    const auto it = fonts_.find(id);
    return it == fonts_.end() ? nullptr : &it->second;
}

const SoundDefinition* Movie::sound(std::uint16_t id) const
{
    const auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : &it->second;
}

const Bitmap* Movie::bitmap(std::uint16_t id) const
{
    // A cached nullopt records an earlier failure, so each bitmap warns only once.
    if (const auto done = bitmaps_.find(id); done != bitmaps_.end())
        return done->second ? &*done->second : nullptr;
    const auto source = bitmapSources_.find(id);
    if (source == bitmapSources_.end()) {
        warnings_->add("bitmap " + std::to_string(id) + " is used but never defined; its fill is not drawn");
        bitmaps_.emplace(id, std::nullopt);
        return nullptr;
    }
    const BitmapSource& s = source->second;
    // Every branch of the switch below assigns bitmap, so this first value is never returned.
    Expected<Bitmap> bitmap = readError("");
    switch (s.code) {
    case tag::DefineBits:
        // DefineBits bodies are decoded together with the movie's JPEGTables.
        bitmap = decodeJpeg(s.body, jpegTables_);
        break;
    case tag::DefineBitsJPEG2:
        bitmap = decodeJpeg(s.body);
        break;
    case tag::DefineBitsJPEG3:
        bitmap = decodeJpegWithAlpha(s.body);
        break;
    default:
        // Both lossless codes reach the default; the flag tells decodeLossless whether the tag is
        // DefineBitsLossless2.
        bitmap = decodeLossless(s.code == tag::DefineBitsLossless2, s.body);
        break;
    }
    if (!bitmap) {
        warnings_->add(tag::name(s.code) + " (character " + std::to_string(id) + ") cannot be decoded (" +
                       bitmap.error().message + "); its fill is not drawn");
        bitmaps_.emplace(id, std::nullopt);
        return nullptr;
    }
    // The pointer stays valid because std::map nodes do not move when other entries are added.
    return &*bitmaps_.emplace(id, std::move(*bitmap)).first->second;
}

} // namespace render
