/*
 * Answers whether a point falls inside what a character draws, and which button clip lies under
 * the pointer. covers dispatches on the character's kind. Shapes go through fillsCover, which
 * casts a ray to the right and flips a parity per fill at each crossing, splitting curves into
 * straight pieces first. Sprites and buttons recurse into the characters they place, after moving
 * the point into each child's space by the inverse of its matrix. buttonAt walks the live display
 * list instead, composing matrices from the stage down.
 */
#include "render/HitTest.h"

#include "render/DisplayList.h"
#include "render/Flatten.h"
#include "render/Movie.h"
#include "render/TagCodes.h"

#include <cmath>
#include <map>
#include <optional>

namespace render {

namespace {

// Characters inside characters deeper than this (a sprite's first frame placing sprites) are not
// tested: a bound for movies that nest without end.
constexpr int kLargestHitNesting = 32;

// Flips the parity of the fills on either side of the segment when a ray from `point` to the
// right crosses it (each segment's lower end counts, its upper end does not).
void cross(Point from, Point to, Point point, const Edge& edge, std::map<std::uint32_t, bool>& inside)
{
    // When both ends lie on the same side of the ray's line there is no crossing; this also skips
    // horizontal segments and counts a vertex shared by two segments once.
    if ((from.y > point.y) == (to.y > point.y))
        return;
    // This is the segment's x at the ray's height; to.y - from.y cannot be zero here because the
    // ends lie on opposite sides.
    const double x = from.x + (point.y - from.y) * (to.x - from.x) / (to.y - from.y);
    if (x <= point.x)
        return;
    // Fill 0 means no fill. Each real fill on either side flips, since crossing the edge enters
    // one fill and leaves the other.
    if (edge.fill0 != 0)
        inside[edge.fill0] = !inside[edge.fill0];
    if (edge.fill1 != 0)
        inside[edge.fill1] = !inside[edge.fill1];
}

bool rectCovers(const Rect& rect, Point point)
{
    return point.x >= rect.xMin && point.x <= rect.xMax && point.y >= rect.yMin && point.y <= rect.yMax;
}

// `point` in the space `matrix` maps from; none when the matrix flattens everything.
std::optional<Point> inside(const Matrix& matrix, Point point)
{
    // A zero or non-finite determinant has no inverse: a matrix that scales x by 0 squeezes the
    // character onto a line.
    if (matrix.determinant() == 0 || !std::isfinite(matrix.determinant()))
        return std::nullopt;
    return matrix.inverse().apply(point);
}

bool covers(const Movie& movie, std::uint16_t id, Point point, int nesting);

bool buttonCovers(const Movie& movie, const Button& button, Point point, int nesting)
{
    for (const ButtonRecord& record : button.records) {
        // Only records shown in the hit state make up the button's active area.
        if (!(record.states & kButtonHit))
            continue;
        if (const std::optional<Point> local = inside(record.matrix, point))
            if (covers(movie, record.characterId, *local, nesting + 1))
                return true;
    }
    return false;
}

bool spriteCovers(const Movie& movie, const Sprite& sprite, Point point, int nesting)
{
    if (sprite.timeline.frames.empty())
        return false;
    for (const Tag& t : sprite.timeline.frames.front().tags) {
        if (t.code != tag::PlaceObject && t.code != tag::PlaceObject2)
            continue;
        const std::optional<Placement> p = readPlacement(t);
        // Placements that name no character, and masks, are skipped; a placement without a matrix
        // uses the identity.
        if (!p || !p->characterId || p->clipDepth)
            continue;
        if (const std::optional<Point> local = inside(p->matrix.value_or(Matrix{}), point))
            if (covers(movie, *p->characterId, *local, nesting + 1))
                return true;
    }
    return false;
}

bool covers(const Movie& movie, std::uint16_t id, Point point, int nesting)
{
    // Levels count from the character first tested, so a sprite that places itself stops here
    // instead of recursing without end.
    if (nesting > kLargestHitNesting)
        return false;
    const Character* character = movie.character(id);
    if (!character)
        return false;
    if (const auto* shape = std::get_if<Shape>(character))
        return fillsCover(*shape, point);
    if (const auto* text = std::get_if<StaticText>(character))
        return rectCovers(text->bounds, point);
    if (const auto* field = std::get_if<EditText>(character))
        return rectCovers(field->bounds, point);
    if (const auto* sprite = std::get_if<Sprite>(character))
        return spriteCovers(movie, *sprite, point, nesting);
    if (const auto* button = std::get_if<Button>(character))
        return buttonCovers(movie, *button, point, nesting);
    return false;
}

Clip* buttonIn(const Movie& movie, Clip& clip, const Matrix& matrix, Point point)
{
    // Reverse order visits the highest depth first, which is the topmost object. Objects with no
    // clip are passed over and do not hide a button beneath them.
    for (auto it = clip.children.rbegin(); it != clip.children.rend(); ++it) {
        const DisplayObject& object = it->second;
        if (!object.clip || !object.visible || object.clipDepth != 0)
            continue;
        Clip& child = *object.clip;
        // The child's matrix applies first, then its parents', mapping the child's twips to the
        // stage.
        const Matrix world = matrix * object.matrix;
        if (child.button) {
            if (const std::optional<Point> local = inside(world, point))
                if (buttonCovers(movie, *child.button, *local, 0))
                    return &child;
        } else if (Clip* found = buttonIn(movie, child, world, point)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

bool fillsCover(const Shape& shape, Point point)
{
    for (const ShapeLayer& layer : shape.layers) {
        // Parity is kept per layer, because a layer's fill indexes refer to its own fill list.
        std::map<std::uint32_t, bool> insideFill;
        for (const Edge& edge : layer.edges) {
            if (edge.fill0 == edge.fill1)
                continue; // the same fill on both sides bounds nothing
            if (!edge.curved) {
                cross(edge.from, edge.to, point, edge, insideFill);
                continue;
            }
            Point from = edge.from;
            // Each piece crosses from the end of the previous piece, starting at the edge's start.
            flattenQuadratic(edge.from, edge.control, edge.to, [&](Point to) {
                cross(from, to, point, edge, insideFill);
                from = to;
            });
        }
        for (const auto& [fill, in] : insideFill)
            if (in && fill <= layer.fills.size())
                return true;
    }
    return false;
}

bool characterCovers(const Movie& movie, std::uint16_t id, Point point)
{
    return covers(movie, id, point, 0);
}

Clip* buttonAt(const Movie& movie, Clip& root, Point point)
{
    return buttonIn(movie, root, Matrix{}, point);
}

} // namespace render
