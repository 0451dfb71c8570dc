// Draws the frame a player shows: the display lists from the lowest depth up, every object with
// its matrix and colour transform combined with those of the timelines it sits in.
#pragma once

#include "render/Canvas.h"
#include "render/DeviceFonts.h"
#include "render/Picture.h"
#include "render/Player.h"

namespace render {

// How the stage goes onto the picture: scaled by `scale` (pixels per stage pixel) and moved by
// (offsetX, offsetY) pixels.
struct StageView {
    int width = 0, height = 0; // the picture, in pixels
    double scale = 1;
    double offsetX = 0, offsetY = 0;
};

// The view of a whole stage scaled to fit width x height pixels, its proportions kept and centred.
StageView fitStage(const Rect& stage, int width, int height);

class Renderer {
public:
    explicit Renderer(const Movie& movie);

    // The frame the player shows now.
    Picture draw(const Player& player, const StageView& view);

private:
    void drawClip(const Clip& clip, const Matrix& matrix, const ColourTransform& colour);
    void drawObject(const Clip& parent, const DisplayObject& object, const Matrix& matrix,
                    const ColourTransform& colour);
    void drawStaticText(const StaticText& text, const Matrix& matrix, const ColourTransform& colour);
    void drawEditText(const Clip& parent, const EditText& field, const Matrix& matrix,
                      const ColourTransform& colour);

    const Movie& movie_;
    DeviceFonts deviceFonts_;
    BitmapLookup bitmaps_;
    const Player* player_ = nullptr;
    Canvas* canvas_ = nullptr;
};

} // namespace render
