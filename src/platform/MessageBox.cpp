#include "platform/MessageBox.h"

#include "platform/Diagnostics.h"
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
        if (c == '\n' || c == '\r') {
            space = !line.empty();
            continue;
        }
        if (space && line.back() != ' ')
            line += ' ';
        space = false;
        line += c;
    }
    return line;
}

MbResult ConsoleMessageBoxes::show(const std::string& text, const std::string& caption,
                                   const MessageBoxStyle& style)
{
    const std::string c = joinedLines(shownText(caption, style));
    const std::string t = joinedLines(shownText(text, style));
    error(c + (c.empty() ? "" : ": ") + t);
    if (style.buttons == MbButtons::OkCancel)
        error("(answered OK)");
    return MbResult::Ok;
}

MbResult RecordingMessageBoxes::show(const std::string& text, const std::string& caption,
                                     const MessageBoxStyle& style)
{
    shown.push_back({text, caption, style});
    if (answers.empty())
        return MbResult::Ok;
    MbResult r = answers.front();
    answers.erase(answers.begin());
    return r;
}

void setMessageBoxBackend(MessageBoxBackend* backend)
{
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
