// Where the pointer is, as a player finds it: whether a shape's fills cover a point (even-odd, as
// they are drawn), and which button is under the pointer (tested by its hit-state characters,
// through the matrices of the objects it sits in, the topmost button first).
#pragma once

#include "render/Records.h"
#include "render/Shape.h"

#include <cstdint>

namespace render {

class Clip;
class Movie;

// Whether the fills of `shape` cover `point` (in the shape's own twips): inside an odd number of
// the edges that bound one of its fills, as the drawing fills them. Lines are not counted.
bool fillsCover(const Shape& shape, Point point);

// Whether the character `id` covers `point` (in its own twips): a shape by its fills, a text by
// its bounds, a sprite by what its first frame places, a button by its hit-state characters.
bool characterCovers(const Movie& movie, std::uint16_t id, Point point);

// The button under `point` (stage twips) in the display list of `root` and the sprites in it,
// searched from the topmost object down; nullptr when there is none. Hidden objects and masks are
// not hit.
Clip* buttonAt(const Movie& movie, Clip& root, Point point);

} // namespace render
