#include "platform/MessageBox.h"

#include "platform/Text.h"

#include <cstdio>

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

MbResult ConsoleMessageBoxes::show(const std::string& text, const std::string& caption,
                                   const MessageBoxStyle& style)
{
    const std::string c = shownText(caption, style);
    const std::string t = shownText(text, style);
    std::fprintf(stderr, "vemo2swf: %s%s%s\n", c.c_str(), c.empty() ? "" : ": ", t.c_str());
    if (style.buttons == MbButtons::OkCancel)
        std::fprintf(stderr, "vemo2swf: (answered OK)\n");
    std::fflush(stderr);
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
