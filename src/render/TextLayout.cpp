/*
 * Turns a field's text into positioned glyph codes in two passes. The text is first split into
 * lines: at line ends when the field is multiline (otherwise they become spaces), then at spaces
 * when it wraps. Each line is then placed by alignment and indent on a baseline that moves down by
 * ascent, descent and leading until it passes the bounds. All widths come from the caller's
 * advance function, applied one byte at a time.
 */
#include "render/TextLayout.h"

#include <algorithm>

namespace render {

namespace {

// One output line; firstOfParagraph decides whether the field's indent applies to it.
struct Line {
    std::string text;
    bool firstOfParagraph = true;
};

// Sums the advances of each byte; an empty string is 0 wide.
double widthOf(const std::string& text, const std::function<double(unsigned char)>& advance)
{
    double w = 0;
    for (const char c : text)
        w += advance(static_cast<unsigned char>(c));
    return w;
}

// Breaks a paragraph at spaces so that each line fits `width` (a word longer than a line is
// broken between characters).
void wrap(const std::string& paragraph, double width, const std::function<double(unsigned char)>& advance,
          std::vector<Line>& out)
{
    std::string line;
    bool first = true;
    std::size_t pos = 0;
    // Each pass takes one word with its trailing space, so "ab cd" gives "ab " then "cd". The
    // width test uses the word without that space, so a line may end past the width only by
    // trailing spaces.
    while (pos < paragraph.size()) {
        std::size_t end = paragraph.find(' ', pos);
        end = end == std::string::npos ? paragraph.size() : end + 1;
        std::string word = paragraph.substr(pos, end - pos);
        pos = end;
        std::string trimmed = word;
        while (!trimmed.empty() && trimmed.back() == ' ')
            trimmed.pop_back();
        // A non-empty line that would overflow with the next word is emitted first. A word on an
        // empty line is never pushed down: it starts the line even when it is too long.
        if (!line.empty() && widthOf(line + trimmed, advance) > width) {
            out.push_back({line, first});
            first = false;
            line.clear();
        }
        // Only a word that starts a line is split. Each piece keeps at least one character, so a
        // single character wider than the field still makes progress. word is cut in step with
        // trimmed so that its trailing space stays.
        while (line.empty() && widthOf(trimmed, advance) > width && trimmed.size() > 1) {
            std::size_t fit = 1;
            while (fit < trimmed.size() && widthOf(trimmed.substr(0, fit + 1), advance) <= width)
                ++fit;
            out.push_back({trimmed.substr(0, fit), first});
            first = false;
            trimmed.erase(0, fit);
            word.erase(0, fit);
        }
        line += word;
    }
    // The last line is always emitted, even when empty, so an empty paragraph still takes a line.
    out.push_back({line, first});
}

} // namespace

std::vector<PlacedGlyph> layOutField(const EditText& field, const std::string& text,
                                     const std::function<double(unsigned char)>& advance, double ascent,
                                     double descent)
{
    // The text area is the bounds less the gutter on both sides and the margins. If this width
    // comes out below every character's advance, every word is split to one character per line.
    const double left = field.bounds.xMin + kFieldGutter + field.leftMargin;
    const double width =
        static_cast<double>(field.bounds.width()) - 2 * kFieldGutter - field.leftMargin - field.rightMargin;
    std::vector<Line> lines;
    std::string paragraph;
    // Runs one past the end so that the final paragraph is flushed by the same code as a line
    // break.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != '\r' && text[i] != '\n') {
            paragraph += text[i];
            continue;
        }
        // In a single-line field a CR or LF becomes a space and no new paragraph starts.
        if (!field.multiline && !end) {
            paragraph += ' ';
            continue;
        }
        // The indent is taken off the wrap width for every line of the paragraph, not only the
        // first.
        if (field.wordWrap)
            wrap(paragraph, width - field.indent, advance, lines);
        else
            lines.push_back({paragraph, true});
        paragraph.clear();
        // CR LF counts as one break, while a lone CR or a lone LF each ends a paragraph.
        if (!end && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    std::vector<PlacedGlyph> glyphs;
    double baseline = field.bounds.yMin + kFieldGutter + ascent;
    for (const Line& line : lines) {
        const double indent = line.firstOfParagraph ? field.indent : 0;
        const double lineWidth = widthOf(line.text, advance);
        double x = left + indent;
        // Right alignment ignores the indent. Centring places the line in the width left after the
        // indent. A line wider than its space starts at the left edge (plus indent) rather than
        // before it.
        if (field.align == TextAlign::Right)
            x = left + std::max(0.0, width - lineWidth);
        else if (field.align == TextAlign::Centre)
            x = left + indent + std::max(0.0, (width - indent - lineWidth) / 2);
        for (const char c : line.text) {
            glyphs.push_back({static_cast<unsigned char>(c), x, baseline});
            x += advance(static_cast<unsigned char>(c));
        }
        // The next line is placed only while its top (baseline minus ascent) is within yMax, so a
        // placed line may still reach below the bounds.
        baseline += ascent + descent + field.leading;
        if (baseline - ascent > field.bounds.yMax)
            break;
    }
    return glyphs;
}

} // namespace render
