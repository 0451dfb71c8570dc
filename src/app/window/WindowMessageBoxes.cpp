/*
 * Builds and runs one modal message box with the toolkit. The text is measured in the dialog font,
 * then the optional icon, the text and one or two centred buttons are laid out. A nested event
 * loop runs until a callback hides the dialog. The stack-held Answer is shared by the button
 * callbacks and the window's own callback. It starts at the answer that closing gives, and each
 * callback writes its result and hides the dialog, which ends the loop.
 */
#include "app/window/WindowMessageBoxes.h"

#include "app/window/DialogFont.h"
#include "app/window/FltkLabel.h"
#include "platform/SystemColors.h"
#include "platform/Text.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace app {

using platform::MbButtons;
using platform::MbIcon;
using platform::MbResult;
using platform::MessageBoxStyle;

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextW = 440;
constexpr int kMinDialogW = 200;
constexpr Fl_Fontsize kFontSize = app::kDialogFontSize;

Fl_Color faceColor()
{
    const platform::ColorRef c = platform::sysColor(15);
    return fl_rgb_color(platform::redOf(c), platform::greenOf(c), platform::blueOf(c));
}

// The picture beside the text: a round sign with a letter, or a warning triangle.
class IconBox : public Fl_Widget {
public:
    // Always a kIconSize square, whatever the style.
    IconBox(int x, int y, MbIcon icon) : Fl_Widget(x, y, kIconSize, kIconSize), icon_(icon) {}

protected:
    void draw() override
    {
        const char* letter = "i";
        Fl_Color sign = fl_rgb_color(0, 0, 160);
        Fl_Color ink = FL_WHITE;
        switch (icon_) {
        case MbIcon::Warning:
            fl_color(fl_rgb_color(255, 210, 0));
            // Warning draws a yellow, black-edged triangle with its apex at the top centre and its
            // base two pixels above the bottom, then returns before the round sign below.
            fl_polygon(x() + w() / 2, y() + 1, x() + w() - 1, y() + h() - 2, x() + 1, y() + h() - 2);
            fl_color(FL_BLACK);
            fl_loop(x() + w() / 2, y() + 1, x() + w() - 1, y() + h() - 2, x() + 1, y() + h() - 2);
            fl_font(FL_HELVETICA_BOLD, 18);
            fl_draw("!", x(), y() + 8, w(), h() - 8, FL_ALIGN_CENTER, nullptr, 0);
            return;
        case MbIcon::Error:
            sign = fl_rgb_color(220, 0, 0);
            letter = "X";
            break;
        case MbIcon::Question:
            letter = "?";
            break;
        default: // information
            break;
        }
        fl_color(sign);
        fl_pie(x(), y(), w(), h(), 0, 360);
        fl_color(ink);
        fl_font(FL_HELVETICA_BOLD, 20);
        fl_draw(letter, x(), y(), w(), h(), FL_ALIGN_CENTER, nullptr, 0);
    }

private:
    MbIcon icon_;
};

// Lives in show's frame and is reached from the callbacks by address, so it must last until the
// nested loop ends, which it does.
struct Answer {
    MbResult result;
    Fl_Window* dialog;
};

void answerOk(Fl_Widget*, void* data)
{
    auto* a = static_cast<Answer*>(data);
    a->result = MbResult::Ok;
    a->dialog->hide();
}

void answerCancel(Fl_Widget*, void* data)
{
    auto* a = static_cast<Answer*>(data);
    a->result = MbResult::Cancel;
    a->dialog->hide();
}

Fl_Button* addButton(int x, int y, const char* label)
{
    auto* b = new Fl_Button(x, y, kButtonW, kButtonH, label); // owned by the dialog
    b->color(faceColor());
    b->labelfont(dialogFont());
    b->labelsize(kFontSize);
    return b;
}

} // namespace

WindowMessageBoxes::WindowMessageBoxes(Fl_Window* owner) : owner_(owner) {}

MbResult WindowMessageBoxes::show(const std::string& text, const std::string& caption,
                                  const MessageBoxStyle& style)
{
    const std::string body = literalLabel(shownText(text, style));
    const std::string title = shownText(caption, style);
    const bool withCancel = style.buttons == MbButtons::OkCancel;
    const bool withIcon = style.icon != MessageBoxStyle{}.icon; // the default style has no icon

    fl_font(dialogFont(), kFontSize);
    int textW = 0;
    int textH = 0;
    // With textW at zero the text is measured unwrapped; when wider than kMaxTextW, it is measured
    // again wrapped to that width to get the real height.
    fl_measure(body.c_str(), textW, textH);
    if (textW > kMaxTextW) {
        textW = kMaxTextW;
        textH = 0;
        fl_measure(body.c_str(), textW, textH);
    }

    // Worked example with an icon, OK only and 100 x 14 text: textX 56, contentH 32, textY 21,
    // buttonsW 75, dialogW max(168, 99, 200) = 200, buttonY 68, dialogH 103.
    const int textX = kMargin + (withIcon ? kIconSize + kMargin : 0);
    const int contentH = std::max(textH, withIcon ? kIconSize : 0);
    const int textY = kMargin + (contentH - textH) / 2;
    const int buttonsW = withCancel ? 2 * kButtonW + kButtonGap : kButtonW;
    const int dialogW = std::max({textX + textW + kMargin, buttonsW + 2 * kMargin, kMinDialogW});
    const int buttonY = kMargin + contentH + 2 * kMargin;
    const int dialogH = buttonY + kButtonH + kMargin;

    Fl_Double_Window dialog(dialogW, dialogH);
    dialog.copy_label(title.c_str());
    dialog.color(faceColor());
    // The starting result is what closing the dialog answers, Cancel when there is a Cancel button
    // and OK otherwise.
    Answer answer{withCancel ? MbResult::Cancel : MbResult::Ok, &dialog};

    if (withIcon)
        new IconBox(kMargin, kMargin + (contentH - kIconSize) / 2, style.icon); // owned by the dialog
    auto* message = new TextLabel(textX, textY, textW, textH);                  // owned by the dialog
    message->copy_label(body.c_str());
    message->labelfont(dialogFont());
    message->labelsize(kFontSize);
    message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);

    int buttonX = (dialogW - buttonsW) / 2;
    Fl_Button* ok = addButton(buttonX, buttonY, "OK");
    // Enter presses OK; Cancel has no shortcut of its own, and Escape reaches the window callback.
    ok->shortcut(FL_Enter);
    ok->callback(answerOk, &answer);
    if (withCancel) {
        buttonX += kButtonW + kButtonGap;
        Fl_Button* cancel = addButton(buttonX, buttonY, "Cancel");
        cancel->callback(answerCancel, &answer);
    }
    dialog.end();
    // The close box and Escape reach the window's callback.
    dialog.callback(withCancel ? answerCancel : answerOk, &answer);
    // Equal minimum and maximum make the dialog a fixed size.
    dialog.size_range(dialogW, dialogH, dialogW, dialogH);

    // Centred on the owner only while it is shown; otherwise on the screen's work area.
    if (owner_ && owner_->shown())
        dialog.position(owner_->x() + (owner_->w() - dialogW) / 2, owner_->y() + (owner_->h() - dialogH) / 2);
    else
        dialog.position(Fl::x() + (Fl::w() - dialogW) / 2, Fl::y() + (Fl::h() - dialogH) / 2);
    dialog.set_modal();
    dialog.show();
    // Focus on OK, so that Enter and the space bar answer it at once.
    ok->take_focus();
    while (dialog.shown())
        Fl::wait();
    return answer.result;
}

} // namespace app
