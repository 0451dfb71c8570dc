#include "app/export/CommandLineBoxes.h"

#include "model/ProductionManager.h"
#include "platform/Diagnostics.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"

#include <utility>

namespace app {

CommandLineBoxes::CommandLineBoxes(const model::ProductionManager& manager, std::string source)
    : manager_(manager), source_(std::move(source))
{
}

platform::MbResult CommandLineBoxes::show(const std::string& boxText, const std::string& boxCaption,
                                          const platform::MessageBoxStyle& style)
{
    // Design texts are Windows-1252, file names the bytes the user typed: both printed as UTF-8.
    const std::string text = platform::shownText(boxText, style);
    const std::string caption = platform::shownText(boxCaption, style);
    if (style.buttons == platform::MbButtons::OkCancel) {
        // The only question a load asks: whether to open a file of an older format. Nothing is
        // converted or saved here, so the file is simply exported as it is.
        if (loading_ && manager_.lastLoadVersion() != 0)
            platform::note(
                source_ + " is an older " + (platform::hasExtension(source_, ".vmx") ? "player" : "design") +
                " file (format " + std::to_string(manager_.lastLoadVersion()) + "); exporting it as it is");
        else
            platform::note(platform::joinedLines(caption) + ": " + platform::joinedLines(text) +
                           " (answered OK)");
        return platform::MbResult::Ok;
    }
    if (loading_)
        held_.emplace_back(text, caption);
    else
        warn(text, caption);
    return platform::MbResult::Ok;
}

void CommandLineBoxes::loadFinished(bool loaded)
{
    loading_ = false;
    // A load repeats the same box for every object it concerns: said once, with the count.
    for (std::size_t i = 0; loaded && i < held_.size(); ++i) {
        std::size_t times = 0;
        bool earlier = false;
        for (std::size_t j = 0; j < held_.size(); ++j)
            if (held_[j] == held_[i]) {
                earlier = earlier || j < i;
                ++times;
            }
        if (!earlier)
            warn(held_[i].first + (times > 1 ? " (" + std::to_string(times) + " times)" : ""),
                 held_[i].second);
    }
    held_.clear();
}

void CommandLineBoxes::warn(const std::string& text, const std::string& caption) const
{
    const std::string c = platform::joinedLines(caption);
    platform::warning(c.empty() ? platform::joinedLines(text) : c + ": " + platform::joinedLines(text));
}

} // namespace app
