/*
 * Supplies glyph outlines for text drawn without embedded fonts. standInFor sorts a font name into
 * sans, serif or monospace by words it contains. DeviceFonts::face opens a platform font face for
 * one kind, weight and slant, caching it per combination. FreeTypeFace converts each glyph on
 * first request into a one-fill Shape scaled to 1024 units per em, with y pointing down. A failed
 * open is cached as nullptr, so its warning is issued once per combination.
 */
#include "render/DeviceFonts.h"

#include "platform/FontFace.h"
#include "platform/FontResolver.h"
#include "platform/LogFont.h"
#include "render/TargetPath.h"

#include <array>
#include <exception>

namespace render {

namespace {

constexpr double kEmUnits = 1024.0;
constexpr std::int32_t kBold = 700;
constexpr std::int32_t kRegular = 400;

// The Windows faces the font set-up maps to the installed metric-compatible faces.
const char* windowsFace(StandIn kind)
{
    switch (kind) {
    case StandIn::Serif:
        return "Times New Roman";
    case StandIn::Monospace:
        return "Courier New";
    case StandIn::Sans:
        break;
    }
    return "Arial";
}

// A plain substring search on a name already lower-cased, so a word matches anywhere in the name.
bool mentions(const std::string& name, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (name.find(w) != std::string::npos)
            return true;
    return false;
}

class FreeTypeFace : public DeviceFace {
public:
    explicit FreeTypeFace(std::unique_ptr<platform::FontFace> face) : face_(std::move(face))
    {
        const platform::FontMetrics& m = face_->metrics();
        // Example: a face with 2048 units per em gets a scale of 0.5; a zero em square leaves the
        // units as they are.
        scale_ = m.emSquare > 0 ? kEmUnits / m.emSquare : 1.0;
    }
    double ascent() const override { return face_->metrics().ascent * scale_; }
    double descent() const override { return face_->metrics().descent * scale_; }

    // Each code is looked up at most once: loaded_ records the attempt, so a missing glyph returns
    // nullptr later without asking the face again. The returned pointer points into glyphs_ and
    // lives as long as this face.
    const DeviceGlyph* glyph(unsigned char code) override
    {
        std::optional<DeviceGlyph>& slot = glyphs_[code];
        if (!loaded_[code]) {
            loaded_[code] = true;
            if (const std::optional<platform::Glyph> g = face_->glyph(code))
                slot = convert(*g);
        }
        return slot ? &*slot : nullptr;
    }

private:
    Point point(platform::FixedPoint p) const
    {
        // Font outlines have y pointing up; negating it makes the outline y point down.
        return {platform::fixedToDouble(p.x) * scale_, -platform::fixedToDouble(p.y) * scale_};
    }

    DeviceGlyph convert(const platform::Glyph& g) const
    {
        DeviceGlyph out;
        out.advance = g.advance * scale_;
        ShapeLayer layer;
        // One default fill style makes fill1 = 1 valid. Only fill1 is set, and fills are drawn
        // even-odd, so contour direction does not matter.
        layer.fills.push_back(FillStyle{});
        const auto add = [&layer](Point from, Point control, Point to, bool curved) {
            Edge e;
            e.from = from;
            e.control = control;
            e.to = to;
            e.curved = curved;
            e.fill1 = 1;
            layer.edges.push_back(e);
        };
        for (const platform::Contour& contour : g.outline) {
            const Point start = point(contour.start);
            Point at = start;
            for (const platform::CurveRecord& record : contour.records) {
                if (record.kind == platform::CurveKind::Line) {
                    for (const platform::FixedPoint& p : record.points) {
                        // A straight edge gets its end point as its control point.
                        add(at, point(p), point(p), false);
                        at = point(p);
                    }
                    continue;
                }
                // A quadratic spline: consecutive control points imply the on-curve point midway.
                for (std::size_t i = 0; i + 1 < record.points.size(); ++i) {
                    const Point control = point(record.points[i]);
                    // Example: on-curve P followed by controls A, B, C gives P-A-mid(A,B), then
                    // mid(A,B)-B-C, because the record's last point is taken as on-curve. A record
                    // with a single point adds nothing.
                    const Point end = i + 2 < record.points.size()
                                          ? Point{(control.x + point(record.points[i + 1]).x) / 2,
                                                  (control.y + point(record.points[i + 1]).y) / 2}
                                          : point(record.points[i + 1]);
                    add(at, control, end, true);
                    at = end;
                }
            }
            // A contour that did not end at its start is closed with a straight edge.
            if (at != start)
                add(at, start, start, false);
        }
        out.outline.layers.push_back(std::move(layer));
        return out;
    }

    std::unique_ptr<platform::FontFace> face_;
    double scale_ = 1;
    std::array<std::optional<DeviceGlyph>, 256> glyphs_{};
    std::array<bool, 256> loaded_{};
};

} // namespace

StandIn standInFor(const std::string& fontName)
{
    // Monospace is tested before serif, so a name with both "mono" and "roman" in it is monospace.
    const std::string name = lowerCase(fontName);
    if (mentions(name,
                 {"_typewriter", "courier", "mono", "consolas", "lucida console", "fixedsys", "terminal"}))
        return StandIn::Monospace;
    if (mentions(name, {"_serif", "times", "georgia", "garamond", "roman", "book antiqua", "palatino"}))
        return StandIn::Serif;
    return StandIn::Sans;
}

DeviceFonts::DeviceFonts(Warnings& warnings) : warnings_(warnings) {}

DeviceFonts::~DeviceFonts() = default;

DeviceFace* DeviceFonts::face(StandIn kind, bool bold, bool italic)
{
    // Packs kind, bold and italic into one distinct key. Example: bold serif that is not italic is
    // 1 * 4 + 2 = 6.
    const int key = static_cast<int>(kind) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
    if (const auto it = faces_.find(key); it != faces_.end())
        return it->second.get();
    std::unique_ptr<DeviceFace> face;
    // Any exception while opening the face is turned into a warning, leaving face null.
    try {
        platform::LogFont font;
        font.setFace(windowsFace(kind));
        font.weight = bold ? kBold : kRegular;
        font.italic = italic ? 1 : 0;
        face = std::make_unique<FreeTypeFace>(platform::openFontFace(font, platform::FontResolver::shared()));
    } catch (const std::exception& e) {
        warnings_.add(std::string("no font for device text (") + e.what() + "); such text is not drawn");
    }
    // A null face is stored too, so later calls with the same key return nullptr without retrying.
    return faces_.emplace(key, std::move(face)).first->second.get();
}

} // namespace render
