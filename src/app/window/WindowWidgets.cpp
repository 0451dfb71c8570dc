/*
 * Draws the main window's custom controls with the toolkit's drawing calls: a two-tone rule, a
 * black-framed white rectangle, a sunken focusable notice, a box holding a poster or a line of
 * text, and the emblem painted from gradients and shapes. The rule's colours come from system
 * colour indices through systemColor. The poster box holds either a picture or text, never both:
 * each setter clears the other and asks for a redraw.
 */
#include "app/window/WindowWidgets.h"

#include "platform/SystemColors.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <utility>

namespace app {

namespace {

// Converts a platform colour reference into a toolkit RGB colour, channel by channel.
Fl_Color systemColor(int index)
{
    const platform::ColorRef c = platform::sysColor(index);
    return fl_rgb_color(platform::redOf(c), platform::greenOf(c), platform::blueOf(c));
}

constexpr int kButtonShadow = 16;
constexpr int kButtonHighlight = 20;

} // namespace

BevelLine::BevelLine(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}

void BevelLine::draw()
{
    fl_color(systemColor(kButtonShadow));
    // Only the bottom two rows of the area are drawn: shadow on the second-to-last row, highlight
    // on the last.
    fl_xyline(x(), y() + h() - 2, x() + w() - 1);
    fl_color(systemColor(kButtonHighlight));
    fl_xyline(x(), y() + h() - 1, x() + w() - 1);
}

FramedShape::FramedShape(int x, int y, int w, int h, int penWidth)
    : Fl_Widget(x, y, w, h), penWidth_(penWidth)
{
}

void FramedShape::draw()
{
    fl_rectf(x(), y(), w(), h(), FL_BLACK);
    // The white fill is inset by the pen on every side; a 100 x 50 shape with pen 2 gets a 96 x 46
    // white area at offset 2, leaving a 2-pixel black frame.
    fl_rectf(x() + penWidth_, y() + penWidth_, w() - 2 * penWidth_, h() - 2 * penWidth_, FL_WHITE);
}

NoticeMemo::NoticeMemo(int x, int y, int w, int h, std::string text)
    : Fl_Widget(x, y, w, h), text_(std::move(text))
{
    box(FL_DOWN_BOX);
    color(FL_WHITE);
}

void NoticeMemo::setText(std::string text)
{
    text_ = std::move(text);
    redraw();
}

int NoticeMemo::handle(int event)
{
    switch (event) {
    // Returning 1 on FL_FOCUS accepts keyboard focus; the redraw adds or removes the focus mark
    // drawn in draw.
    case FL_FOCUS:
    case FL_UNFOCUS:
        redraw();
        return 1;
    case FL_PUSH:
        // A click gives the memo focus, so it can be reached by both mouse and Tab.
        take_focus();
        return 1;
    default:
        return Fl_Widget::handle(event);
    }
}

void NoticeMemo::draw()
{
    draw_box();
    // The text sits two pixels inside the box frame's own thickness.
    const int inset = Fl::box_dx(box()) + 2;
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? FL_BLACK : fl_inactive(FL_BLACK));
    fl_draw(text_.c_str(), x() + inset, y() + inset, w() - 2 * inset, h() - 2 * inset,
            FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP, nullptr, 0);
    if (Fl::focus() == this)
        draw_focus();
}

PosterBox::PosterBox(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}

void PosterBox::setPicture(int width, int height, std::vector<std::uint8_t> rgb)
{
    pictureWidth_ = width;
    pictureHeight_ = height;
    rgb_ = std::move(rgb);
    text_.clear();
    redraw();
}

void PosterBox::setText(std::string text)
{
    rgb_.clear();
    pictureWidth_ = pictureHeight_ = 0;
    text_ = std::move(text);
    redraw();
}

void PosterBox::draw()
{
    fl_rectf(x(), y(), w(), h(), FL_WHITE);
    // An empty picture selects the text branch; setText empties rgb_, and a picture set with no
    // bytes also lands here.
    if (rgb_.empty()) {
        fl_font(labelfont(), labelsize());
        fl_color(fl_rgb_color(96, 96, 96));
        fl_draw(text_.c_str(), x(), y(), w(), h(), FL_ALIGN_CENTER | FL_ALIGN_WRAP | FL_ALIGN_CLIP, nullptr,
                0);
        return;
    }
    // Drawn at its own size, centred and clipped to the box (it was drawn to fit it).
    fl_push_clip(x(), y(), w(), h());
    // Centred at its own size: a 121 x 90 picture in a 121 x 121 box goes at offset 0, 15;
    // anything larger is cut by the clip pushed above.
    fl_draw_image(rgb_.data(), x() + (w() - pictureWidth_) / 2, y() + (h() - pictureHeight_) / 2,
                  pictureWidth_, pictureHeight_, 3);
    fl_pop_clip();
}

Emblem::Emblem(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}

void Emblem::draw()
{
    const int X = x();
    const int Y = y();
    const int W = w();
    const int H = h();
    fl_push_clip(X, Y, W, H);

    // A pale sky behind everything.
    for (int row = 0; row < H; ++row) {
        // t runs from 0 on the top row to 255 on the bottom, fading the sky from (232, 240, 255)
        // down to (192, 210, 255).
        const int t = row * 255 / (H - 1);
        fl_color(fl_rgb_color(static_cast<uchar>(232 - t * 40 / 255), static_cast<uchar>(240 - t * 30 / 255),
                              255));
        fl_xyline(X, Y + row, X + W - 1);
    }

    // The product name above the film.
    fl_color(fl_rgb_color(20, 40, 120));
    fl_font(FL_HELVETICA_BOLD, 16);
    fl_draw("VEMO", X, Y + 2, W, 18, FL_ALIGN_CENTER, nullptr, 0);

    // The film strip with its sprocket holes.
    const int stripTop = Y + 24;
    const int stripH = 74;
    fl_rectf(X, stripTop, W, stripH, fl_rgb_color(38, 38, 46));
    // Holes 7 pixels wide every 12 pixels from 4 pixels in; a hole is drawn only where it fits
    // fully inside the width.
    for (int hx = X + 4; hx + 7 <= X + W; hx += 12) {
        fl_rectf(hx, stripTop + 4, 7, 6, fl_rgb_color(240, 240, 240));
        fl_rectf(hx, stripTop + stripH - 10, 7, 6, fl_rgb_color(240, 240, 240));
    }

    // One frame of the film: a sunset behind a play sign.
    const int frameX = X + 14;
    const int frameY = stripTop + 15;
    // The frame is inset 14 pixels from each side and 15 below the strip top; with the 74-pixel
    // strip it is 44 pixels high, leaving 15 below.
    const int frameW = W - 28;
    const int frameH = stripH - 30;
    for (int row = 0; row < frameH; ++row) {
        // The sunset goes from (255, 170, 20) at the top to (255, 50, 120) at the bottom.
        const int t = row * 255 / (frameH - 1);
        fl_color(fl_rgb_color(255, static_cast<uchar>(170 - t * 120 / 255),
                              static_cast<uchar>(20 + t * 100 / 255)));
        fl_xyline(frameX, frameY + row, frameX + frameW - 1);
    }
    const int cx = frameX + frameW / 2;
    const int cy = frameY + frameH / 2;
    fl_color(FL_WHITE);
    // A white triangle pointing right, centred on the frame.
    fl_polygon(cx - 10, cy - 14, cx - 10, cy + 14, cx + 16, cy);

    // A curve of motion below the film, ending in an arrow head: the design becomes a movie.
    fl_color(fl_rgb_color(0, 120, 60));
    fl_line_style(FL_SOLID, 3);
    fl_begin_line();
    fl_curve(X + 18, Y + H - 10, X + 40, Y + H - 22, X + 70, Y + H - 4, X + 96, Y + H - 14);
    fl_end_line();
    // Back to the default line style, so later drawing is not three pixels wide.
    fl_line_style(0);
    // The arrow head sits just past the curve's end point near the bottom-left.
    fl_polygon(X + 104, Y + H - 18, X + 92, Y + H - 21, X + 97, Y + H - 8);

    fl_pop_clip();
}

} // namespace app
