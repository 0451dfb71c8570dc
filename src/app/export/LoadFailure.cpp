/*
 * Words a failed load as one reason, and reports a successful load's older format and notices
 * through the console. loadFailureText picks a sentence by the failure's kind, filling in the
 * version or reason the failure carries. reportLoaded writes a note first, then each distinct
 * notice as a warning with its count.
 */
#include "app/export/LoadFailure.h"

#include "platform/Diagnostics.h"
#include "platform/Printable.h"
#include "ufos/Pobject.h"

#include <cstddef>

namespace app {

std::string loadFailureText(const model::LoadFailure& failure)
{
    using Kind = model::LoadFailure::Kind;
    const std::string version = std::to_string(failure.version);
    switch (failure.kind) {
    case Kind::CannotOpen:
        // An empty reason falls back to a general sentence here, while WrongExtension returns its
        // reason even when it is empty.
        return failure.reason.empty() ? "the file could not be opened" : failure.reason;
    case Kind::WrongExtension:
        return failure.reason;
    case Kind::NotDesignFile:
        return failure.player ? "not a player file (no 0xCAFEBEEF header)"
                              : "not a design file (no 0xCAFEDE51 header)";
    case Kind::NewerFormat:
        return "newer format: version " + version + ", this program reads up to version " +
               std::to_string(ufos::kDesignVersion);
    case Kind::PlayerFileTooNew:
        return "player file of version " + version +
               ": only player files of version 54 or older load; open the design file (.vmd) instead";
    case Kind::Corrupted:
        return "corrupted file (" + failure.reason + ")";
    case Kind::Empty:
        return "corrupted file (it holds no production)";
    case Kind::Cancelled:
        return "loading was cancelled";
    }
    // Reached only for a kind value outside the listed cases.
    return "the file could not be loaded";
}

void reportLoaded(const model::LoadedDesign& loaded, const std::string& source)
{
    // Any version below kDesignVersion, the newest format read, gets the note.
    if (loaded.version < ufos::kDesignVersion)
        platform::note(platform::quoted(source) + " is an older " + (loaded.player ? "player" : "design") +
                       " file (format " + std::to_string(loaded.version) + "); exporting it as it is");
    // A load repeats the same notice for every object it concerns: said once, with the count.
    const auto& notices = loaded.notices;
    // Each notice is compared with every other, and only the first of equal notices prints; for
    // example, notices A, B, A print "A (2 times)" and then "B".
    for (std::size_t i = 0; i < notices.size(); ++i) {
        std::size_t times = 0;
        bool earlier = false;
        for (std::size_t j = 0; j < notices.size(); ++j) {
            if (notices[j] == notices[i]) {
                earlier = earlier || j < i;
                ++times;
            }
        }
        if (!earlier)
            platform::warning(platform::noticeLine(notices[i]) +
                              (times > 1 ? " (" + std::to_string(times) + " times)" : ""));
    }
}

} // namespace app
