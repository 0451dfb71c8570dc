/*
 * Helps tests drive FLTK windows on an X display: running the event loop, showing a window until
 * it is drawn, clicking through xdotool, reading pixels back, saving them as PNG, reading labels
 * and faking key presses. Before any pixel read or click, the pending drawing is flushed and XSync
 * waits for the server to process it.
 */
#include "WindowTestSupport.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace windowtest {

bool pumpUntil(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // At the deadline, done() is checked once more, so a condition that became true during the
        // last wait still counts.
        if (std::chrono::steady_clock::now() >= end)
            return done();
        Fl::wait(0.02);
    }
    return true;
}

void showAndSettle(Fl_Window& window)
{
    window.show();
    window.wait_for_expose();
    // Draw what the first exposure asked for, and let the display finish it.
    Fl::flush();
    XSync(fl_display, False);
    // The extra short waits let the loop handle events that the first exposure caused before the
    // final flush.
    for (int i = 0; i < 5; ++i)
        Fl::wait(0.02);
    Fl::flush();
    XSync(fl_display, False);
}

void clickInWindow(const Fl_Window& window, int x, int y)
{
    Fl::flush();
    XSync(fl_display, False);
    char command[200];
    std::snprintf(command, sizeof command, "xdotool mousemove --window %lu %d %d click 1",
                  static_cast<unsigned long>(fl_xid(&window)), x, y);
    ASSERT_EQ(std::system(command), 0) << command;
}

std::uint32_t Pixels::at(int x, int y) const
{
    // Pixels are three bytes each, row after row; for width 121, (60, 5) starts at (5*121+60)*3 =
    // 1995.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

Pixels readWindow(Fl_Window& window, int x, int y, int w, int h)
{
    Fl::flush();
    window.make_current();
    XSync(fl_display, False);
    Pixels p;
    p.width = w;
    p.height = h;
    // fl_read_image allocates the buffer when given nullptr, and data then owns it; if the read
    // fails, rgb stays empty.
    std::unique_ptr<uchar[]> data(fl_read_image(nullptr, x, y, w, h));
    if (data)
        p.rgb.assign(data.get(), data.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    return p;
}

void writePng(const Pixels& pixels, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error, so the structures and file are released before the test
    // fails.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "cannot write " << path;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < pixels.height; ++row)
        png_write_row(png, pixels.rgb.data() +
                               static_cast<std::size_t>(row) * static_cast<std::size_t>(pixels.width) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

std::string shownText(const Fl_Widget* widget)
{
    std::string out;
    // Copies each character but skips the second of "@@", so "a@@b" reads as "a@b".
    for (const char* p = widget->label(); p && *p; ++p) {
        out += *p;
        if (p[0] == '@' && p[1] == '@')
            ++p;
    }
    return out;
}

void pressKey(Fl_Window& window, int key)
{
    // The buffer is static because Fl::e_text still points to it after this returns; only Tab
    // carries text, and other keys get length 0.
    static char text[2];
    text[0] = key == FL_Tab ? '\t' : '\0';
    Fl::e_keysym = key;
    Fl::e_state = 0;
    Fl::e_text = text;
    Fl::e_length = text[0] ? 1 : 0;
    Fl::handle(FL_KEYBOARD, &window);
}

} // namespace windowtest
