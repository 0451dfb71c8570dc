/*
 * Resolves font descriptions through fontconfig: the constructor builds a configuration from the
 * system set-up plus an extra rules file, and resolve looks up each face name, bold and italic in
 * a per-resolver cache before calling Impl::match. match builds a pattern, applies substitution,
 * keeps the strongly bound families as acceptable and compares them with the matched font's
 * families to decide whether a warning is due. The matched file is then queried on its own for its
 * true weight and slant, which decide synthetic bold and italic.
 */
#include "platform/FontResolver.h"
#include "platform/Diagnostics.h"
#include "platform/Printable.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "platform/DataDir.h"
#include "platform/Text.h"

namespace platform {

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* fc(const std::string& s)
{
    // fontconfig takes FcChar8 strings; the pointer is valid only while s is alive and unchanged.
    return reinterpret_cast<const FcChar8*>(s.c_str());
}

// The families of a pattern; with `strongOnly`, those bound strongly: the name asked for and what
// the configuration substitutes for it deliberately (binding "strong" or "same"), not the weak
// fallbacks appended for every name.
std::vector<std::string> familiesOf(FcPattern* pattern, bool strongOnly)
{
    std::vector<std::string> out;
    FcValue value;
    FcValueBinding binding;
    // Family values are read by index until fontconfig reports no more.
    for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type != FcTypeString || (strongOnly && binding == FcValueBindingWeak))
            continue;
        out.emplace_back(reinterpret_cast<const char*>(value.u.s));
    }
    return out;
}

// Family names compare as fontconfig compares them: letter case and blanks aside.
bool sameFamily(const std::string& a, const std::string& b)
{
    auto squeeze = [](const std::string& s) {
        std::string out = toLowerAscii(s);
        std::erase(out, ' ');
        return out;
    };
    // For example, "Liberation Sans" and "liberationsans" compare equal.
    return squeeze(a) == squeeze(b);
}

// The weight and slant the face itself has (the matched pattern may carry the values that the
// system's synthetic-style rules pretend).
struct FaceStyle {
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

// The face is read straight from its file; when the query fails, the regular roman defaults stand,
// so any bold or italic asked for is synthesised.
FaceStyle styleOfFace(const std::string& path, long index)
{
    FaceStyle style;
    int count = 0;
    PatternPtr query(FcFreeTypeQuery(fc(path), static_cast<unsigned>(index), nullptr, &count));
    if (query) {
        FcPatternGetInteger(query.get(), FC_WEIGHT, 0, &style.weight);
        FcPatternGetInteger(query.get(), FC_SLANT, 0, &style.slant);
    }
    return style;
}

} // namespace

std::filesystem::path defaultFontConfigFile()
{
    // An empty variable counts as unset.
    if (const char* env = std::getenv("VEMO_FONTCONFIG_FILE"); env && *env)
        return env;
    return dataFile("fontconfig/vemo-fonts.conf");
}

struct FontResolver::Impl {
    ConfigPtr config;
    // Keyed by lower-case family, bold and italic, so "Arial" and "arial" share one entry.
    std::map<std::tuple<std::string, bool, bool>, ResolvedFont> cache;
    std::set<std::string> warned; // lower-case face names

    ResolvedFont match(const std::string& family, bool bold, bool italic);
};

FontResolver::FontResolver(const std::filesystem::path& extraConfig) : impl_(std::make_unique<Impl>())
{
    // Loads the configuration without listing fonts; the fonts are built only after the extra
    // rules are parsed, so font folders those rules name are listed too.
    impl_->config.reset(FcInitLoadConfig());
    if (!impl_->config)
        throw FontError("cannot set up the font configuration");
    std::error_code error;
    // A missing or unparsable rules file only warns; the system rules stay in force.
    if (!std::filesystem::is_regular_file(extraConfig, error) ||
        !FcConfigParseAndLoad(impl_->config.get(), fc(extraConfig.string()), FcTrue))
        warning("cannot read the font configuration " + platform::quoted(extraConfig.string()));
    if (!FcConfigBuildFonts(impl_->config.get()))
        throw FontError("cannot list the installed fonts");
}

FontResolver::~FontResolver() = default;

ResolvedFont FontResolver::Impl::match(const std::string& family, bool bold, bool italic)
{
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, fc(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue); // outlines are needed
    // Configuration substitution, then default substitution, before matching.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // Read after substitution, so the families the configuration binds strongly count as the one
    // asked for.
    const std::vector<std::string> accepted = familiesOf(pattern.get(), true);

    FcResult result = FcResultNoMatch;
    PatternPtr found(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* file = nullptr;
    // This throws only when nothing matches at all or the match carries no file.
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch)
        throw FontError("no font is installed for " + platform::quoted(family));
    int index = 0;
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);

    ResolvedFont resolved;
    resolved.file.path = reinterpret_cast<const char*>(file);
    resolved.file.faceIndex = index;
    const std::vector<std::string> families = familiesOf(found.get(), false);
    resolved.family = families.empty() ? std::string() : families.front();
    // Presumed substituted until one of the found font's families equals an accepted one.
    resolved.substituted = true;
    for (const std::string& have : families)
        for (const std::string& want : accepted)
            if (sameFamily(have, want))
                resolved.substituted = false;

    FaceStyle style = styleOfFace(resolved.file.path, resolved.file.faceIndex);
    // Demibold or heavier already counts as bold; only a roman face is slanted, so an oblique face
    // is used as it is.
    resolved.file.synthesizeBold = bold && style.weight < FC_WEIGHT_DEMIBOLD;
    resolved.file.synthesizeItalic = italic && style.slant == FC_SLANT_ROMAN;
    return resolved;
}

ResolvedFont FontResolver::resolve(const LogFont& font)
{
    // The face name is held in Windows-1252, and fontconfig takes UTF-8.
    std::string family = cp1252ToUtf8(font.face());
    if (family.empty())
        family = "Arial";
    auto key = std::make_tuple(toLowerAscii(family), font.isBold(), font.isItalic());
    auto cached = impl_->cache.find(key);
    if (cached != impl_->cache.end())
        return cached->second;

    ResolvedFont resolved = impl_->match(family, font.isBold(), font.isItalic());
    // insert fails for a name already warned about, so each missing face name warns once per
    // resolver.
    if (resolved.substituted && impl_->warned.insert(std::get<0>(key)).second)
        warning("font " + platform::quoted(family) + " is not installed; using " +
                platform::quoted(resolved.family));
    // Substituted results are cached too, so a repeat lookup returns at once without warning
    // again.
    impl_->cache.emplace(std::move(key), resolved);
    return resolved;
}

FontResolver& FontResolver::shared()
{
    // Built on the first call with the default rules file; if that construction throws, the next
    // call tries again.
    static FontResolver resolver;
    return resolver;
}

} // namespace platform
