// Finds the installed font for a font description (face name, weight, italic), as the Windows font
// mapper did: the system's fontconfig set-up, plus our own rules that map the Windows screen faces
// ("MS Sans Serif", "System", ...) to the Liberation faces.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/FontFile.h"
#include "platform/LogFont.h"

namespace platform {

struct ResolvedFont {
    FontFile file;
    std::string family;       // the family of the face found (its first name)
    bool substituted = false; // another family than the one asked stands in (and a warning was due)
};

// Our font rules: $VEMO_FONTCONFIG_FILE when set, else fontconfig/vemo-fonts.conf of the program's
// data folder (see platform/DataDir.h).
std::filesystem::path defaultFontConfigFile();

class FontResolver {
public:
    // Loads the system configuration and the installed fonts, then the rules in `extraConfig`
    // (a warning on standard error when they cannot be read; the system rules still apply).
    // Throws FontError when fontconfig cannot be set up.
    explicit FontResolver(const std::filesystem::path& extraConfig = defaultFontConfigFile());
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The face for the description's face name (Windows-1252; an empty name asks for "Arial"),
    // bold when its weight is above 400 and italic when its italic byte is set. The height and the
    // other members do not count. When the face found belongs to another family than the one asked,
    // and that family is not one the configuration names as a deliberate stand-in for it (the
    // metric-compatible aliases, such as Liberation Sans for Arial, and our own rules), a warning
    // naming both goes to standard error, once per face name (letter case aside) for the life of
    // the resolver. Throws FontError when no font is installed at all.
    ResolvedFont resolve(const LogFont& font);

    // The resolver of the process, made on first use and kept until the process ends.
    static FontResolver& shared();

    // Starts the shared resolver over for its warnings (making it when there is none yet): those
    // given once (a face that is not installed, per face name; the configuration that cannot be
    // read, which shared() gives again on its next use) are given again, so that each of several
    // exports in one process says what an export alone would say. What was found is kept.
    static void forgetSharedWarnings();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
