// Message boxes: the one way the system puts a question or a notice to the user.
// The backend decides how a box is shown: on the console (the default), recorded for tests,
// or as a real dialog while the main window runs.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class MbIcon { None, Information, Warning, Error, Question };
enum class MbButtons { Ok, OkCancel };
enum class MbResult { Ok, Cancel };
// What the bytes of a box's text and caption are: text from a design file (Windows-1252, shown
// converted), or text this program made from file names and system messages (UTF-8, the bytes of
// the file system, shown as they are).
enum class MbEncoding { Windows1252, Utf8 };

struct MessageBoxStyle {
    MbIcon icon = MbIcon::None;
    MbButtons buttons = MbButtons::Ok;
    bool taskModal = false;
    bool topmost = false;
    MbEncoding encoding = MbEncoding::Windows1252;
};

// A box's text or caption as UTF-8, for showing it.
std::string shownText(const std::string& text, const MessageBoxStyle& style);

// A box's text on one line, for a console: its paragraphs joined by single spaces.
std::string joinedLines(const std::string& text);

// Shows a box. `text` and `caption` are Windows-1252 bytes, as the design files hold them, unless the
// style says they are UTF-8.
MbResult messageBox(const std::string& text, const std::string& caption, const MessageBoxStyle& style = {});

class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    virtual MbResult show(const std::string& text, const std::string& caption,
                          const MessageBoxStyle& style) = 0;
};

// Writes the caption and the text to standard error as one line, a warning. A question is answered
// with its affirmative button, and said in a note.
class ConsoleMessageBoxes : public MessageBoxBackend {
public:
    MbResult show(const std::string& text, const std::string& caption, const MessageBoxStyle& style) override;
};

// Keeps every box shown; answers questions from a queue (OK once the queue is empty).
class RecordingMessageBoxes : public MessageBoxBackend {
public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageBoxStyle style;
    };
    MbResult show(const std::string& text, const std::string& caption, const MessageBoxStyle& style) override;

    std::vector<Shown> shown;
    std::vector<MbResult> answers; // taken from the front
};

// The backend in force; null restores the console. The caller keeps the backend alive.
void setMessageBoxBackend(MessageBoxBackend* backend);
MessageBoxBackend& messageBoxBackend();

// Installs a backend for the lifetime of the object and restores the previous one.
class ScopedMessageBoxBackend {
public:
    explicit ScopedMessageBoxBackend(MessageBoxBackend& backend);
    ~ScopedMessageBoxBackend();
    ScopedMessageBoxBackend(const ScopedMessageBoxBackend&) = delete;
    ScopedMessageBoxBackend& operator=(const ScopedMessageBoxBackend&) = delete;

private:
    MessageBoxBackend* previous_;
};

} // namespace platform
