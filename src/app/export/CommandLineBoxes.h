// Message boxes during a command-line export, where no one can answer them: the loader's question
// about an older format becomes a note, and what the loader reports while loading is held back until
// the load is over: when it failed, the one reason the command line prints says it all; when the
// design loaded, the held boxes become warnings, each
// text once. Boxes after loading are warnings at once.
#pragma once

#include "platform/MessageBox.h"

#include <string>
#include <vector>

namespace model {
class ProductionManager;
}

namespace app {

class CommandLineBoxes : public platform::MessageBoxBackend {
public:
    // source is the design file as the user gave it; the manager is the one that loads it.
    CommandLineBoxes(const model::ProductionManager& manager, std::string source);

    platform::MbResult show(const std::string& text, const std::string& caption,
                            const platform::MessageBoxStyle& style) override;

    // The load is over; loaded says whether the design loaded.
    void loadFinished(bool loaded);

private:
    void warn(const std::string& text, const std::string& caption) const;

    const model::ProductionManager& manager_;
    std::string source_;
    bool loading_ = true;
    std::vector<std::pair<std::string, std::string>> held_; // text, caption
};

} // namespace app
