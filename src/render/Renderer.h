// Draws the frame a player shows: the display lists from the lowest depth up, every object with
// its matrix and color transform combined with those of the timelines it sits in, masks (objects
// placed with a clip depth) showing the objects above them up to that depth only where they cover.
#pragma once

#include "render/Canvas.h"
#include "render/DeviceFonts.h"
#include "render/Picture.h"
#include "render/Player.h"

#include <map>

namespace render {

// Masks inside the objects that masks clip, deeper than this, clip nothing (each level holds two
// pictures of the frame's size: a bound on memory).
inline constexpr int kLargestMaskNesting = 8;

// How the stage goes onto the picture: scaled by `scale` (pixels per stage pixel) and moved by
// (offsetX, offsetY) pixels.
struct StageView {
    int width = 0, height = 0; // the picture, in pixels
    double scale = 1;
    double offsetX = 0, offsetY = 0;
};

// The view of a whole stage scaled to fit width x height pixels, its proportions kept and centred.
StageView fitStage(const Rect& stage, int width, int height);

// What the movie's objects are drawn over: the movie's background color, or nothing (pixels that
// nothing covers stay transparent, for a picture laid over something else).
enum class Backdrop { Background, Transparent };

class Renderer {
public:
    explicit Renderer(const Movie& movie);

    // The frame the player shows now.
    Picture draw(const Player& player, const StageView& view, Backdrop backdrop = Backdrop::Background);

private:
    using Children = std::map<std::uint16_t, DisplayObject>::const_iterator;

    void drawClip(const Clip& clip, const Matrix& matrix, const ColorTransform& color);
    // The objects in [from, to) from the lowest depth up, each mask with the objects it clips.
    void drawRange(const Clip& clip, Children from, Children to, const Matrix& matrix,
                   const ColorTransform& color);
    // Draws the objects in [from, to) through `mask` (an object with a clip depth).
    void drawMasked(const Clip& clip, const DisplayObject& mask, Children from, Children to,
                    const Matrix& matrix, const ColorTransform& color);
    void drawObject(const Clip& parent, const DisplayObject& object, const Matrix& matrix,
                    const ColorTransform& color);
    void drawStaticText(const StaticText& text, const Matrix& matrix, const ColorTransform& color);
    void drawEditText(const Clip& parent, const EditText& field, const Matrix& matrix,
                      const ColorTransform& color);

    const Movie& movie_;
    DeviceFonts deviceFonts_;
    BitmapLookup bitmaps_;
    const Player* player_ = nullptr;
    Canvas* canvas_ = nullptr;
    int maskNesting_ = 0;
};

} // namespace render
