/*
 * Routes every message box through a replaceable backend held in a file-level pointer that starts
 * at a console backend. messageBox forwards to the current backend. setMessageBoxBackend and
 * ScopedMessageBoxBackend change it, and the scoped one restores its predecessor on destruction,
 * so scopes must end in reverse order. The console backend and noticeLine share shownText and
 * joinedLines to render a caption and text as one UTF-8 line.
 */
#include "platform/MessageBox.h"

#include "platform/Diagnostics.h"
#include "platform/Notice.h"
#include "platform/Text.h"

namespace platform {

namespace {
ConsoleMessageBoxes consoleBackend;
MessageBoxBackend* currentBackend = &consoleBackend;
} // namespace

MbResult messageBox(const std::string& text, const std::string& caption, const MessageBoxStyle& style)
{
    return currentBackend->show(text, caption, style);
}

std::string shownText(const std::string& text, const MessageBoxStyle& style)
{
    return style.encoding == MbEncoding::Utf8 ? text : cp1252ToUtf8(text);
}

std::string joinedLines(const std::string& text)
{
    std::string line;
    bool space = false;
    for (const char c : text) {
        // A break sets space only once some text exists, so leading breaks vanish, a run of breaks
        // gives a single space, and a trailing break adds nothing; "a\r\n\r\nb" gives "a b".
        if (c == '\n' || c == '\r') {
            space = !line.empty();
            continue;
        }
        // No space is added when the text before the break already ends in one.
        if (space && line.back() != ' ')
            line += ' ';
        space = false;
        line += c;
    }
    return line;
}

std::string noticeLine(const Notice& notice)
{
    const MessageBoxStyle style{.encoding = notice.encoding};
    const std::string caption = joinedLines(shownText(notice.caption, style));
    const std::string text = joinedLines(shownText(notice.text, style));
    // With an empty caption the text stands alone, without a leading ": ".
    return caption.empty() ? text : caption + ": " + text;
}

MbResult ConsoleMessageBoxes::show(const std::string& text, const std::string& caption,
                                   const MessageBoxStyle& style)
{
    const std::string c = joinedLines(shownText(caption, style));
    const std::string t = joinedLines(shownText(text, style));
    const std::string line = c + (c.empty() ? "" : ": ") + t;
    // No one can answer on a console: a question is answered with its affirmative button.
    if (style.buttons == MbButtons::OkCancel)
        note(line + " (answered OK)");
    else
        warning(line);
    // The answer is Ok whatever the buttons were.
    return MbResult::Ok;
}

MbResult RecordingMessageBoxes::show(const std::string& text, const std::string& caption,
                                     const MessageBoxStyle& style)
{
    shown.push_back({text, caption, style});
    if (answers.empty())
        return MbResult::Ok;
    // Answers are used in the order they were queued, one for each box shown.
    MbResult r = answers.front();
    answers.erase(answers.begin());
    return r;
}

void setMessageBoxBackend(MessageBoxBackend* backend)
{
    // Null falls back to the console backend, so currentBackend is never null.
    currentBackend = backend ? backend : &consoleBackend;
}

MessageBoxBackend& messageBoxBackend()
{
    return *currentBackend;
}

ScopedMessageBoxBackend::ScopedMessageBoxBackend(MessageBoxBackend& backend) : previous_(currentBackend)
{
    currentBackend = &backend;
}

ScopedMessageBoxBackend::~ScopedMessageBoxBackend()
{
    currentBackend = previous_;
}

} // namespace platform
