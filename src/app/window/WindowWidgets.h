// The main window's drawn controls that the toolkit has no ready widget for.
#pragma once

#include <FL/Fl_Widget.H>

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// A horizontal rule drawn as a lowered line along the bottom of its area: a shadow line above a
// highlight line.
class BevelLine : public Fl_Widget {
public:
    BevelLine(int x, int y, int w, int h);

protected:
    void draw() override;
};

// A rectangle outlined with a wide black pen and filled white; the picture sits inside it.
class FramedShape : public Fl_Widget {
public:
    FramedShape(int x, int y, int w, int h, int penWidth);

protected:
    void draw() override;

private:
    int penWidth_;
};

// A read-only notice in a sunken white field, every line centred. Takes keyboard focus, so it keeps
// its place in the tab order.
class NoticeMemo : public Fl_Widget {
public:
    NoticeMemo(int x, int y, int w, int h, std::string text);
    const std::string& text() const { return text_; }
    void setText(std::string text);
    int handle(int event) override;

protected:
    void draw() override;

private:
    std::string text_;
};

// A picture of the chosen design's movie (its poster), scaled to fit and centred on white; or, when
// there is none, a line that says so.
class PosterBox : public Fl_Widget {
public:
    PosterBox(int x, int y, int w, int h);
    // Shows `rgb` (width x height pixels, RGB rows, top row first).
    void setPicture(int width, int height, std::vector<std::uint8_t> rgb);
    // Shows `text` instead of a picture.
    void setText(std::string text);
    bool hasPicture() const { return !rgb_.empty(); }
    const std::string& text() const { return text_; }

protected:
    void draw() override;

private:
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::vector<std::uint8_t> rgb_;
    std::string text_;
};

// The product's emblem: a strip of film whose frame holds a play sign, under the product name.
class Emblem : public Fl_Widget {
public:
    Emblem(int x, int y, int w, int h);

protected:
    void draw() override;
};

} // namespace app
