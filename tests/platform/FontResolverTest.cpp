/*
 * Checks how FontResolver turns a LogFont description of face name, weight and italic flag into a
 * ResolvedFont: the family and file it picks, whether that counts as a substitution, and which
 * styles the file must fake. Each test builds descriptions with logFont, resolves them, and
 * compares the family, the file's base name and the flags. Stderr is captured around the calls, so
 * the tests can check that warnings appear exactly when expected. Tests that count warnings build
 * their own resolver, because a resolver keeps a record of the names it has warned about. The
 * shared one from resolver() serves only lookups where no warning may appear.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FontFace.h"
#include "platform/FontResolver.h"

namespace {

using platform::FontResolver;
using platform::LogFont;
using platform::ResolvedFont;

// Height and character set are fixed so that only face, weight and italic vary between cases;
// italic is stored as the byte 1 or 0.
LogFont logFont(const char* face, int weight = 400, bool italic = false)
{
    LogFont f;
    f.height = 10;
    f.weight = weight;
    f.italic = italic ? 1 : 0;
    f.charSet = 1;
    f.setFace(face);
    return f;
}

std::string fileName(const ResolvedFont& r)
{
    // Only the base name is compared, so the expectations do not depend on the directory the font
    // file lies in.
    return std::filesystem::path(r.file.path).filename().string();
}

// One resolver for the tests that expect no warning: loading the font list once is enough.
FontResolver& resolver()
{
    // A function-local static is built on the first call and shared by every later caller in this
    // file. Its record of warned names carries over between tests, which is why no test that
    // expects a warning uses it.
    static FontResolver r;
    return r;
}

TEST(FontResolver, WindowsFacesResolveToTheirLiberationStandInsWithoutWarning)
{
    struct Case {
        const char* face;
        int weight;
        bool italic;
        const char* family;
        const char* file;
    };
    // The rows show that face matching ignores case ("arial"), that weight 401 already picks the
    // bold file, and that an empty face name lands on the sans family.
    const Case cases[] = {
        {"Arial", 400, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
        {"arial", 400, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
        {"Times New Roman", 400, false, "Liberation Serif", "LiberationSerif-Regular.ttf"},
        {"Courier New", 400, false, "Liberation Mono", "LiberationMono-Regular.ttf"},
        {"MS Sans Serif", 400, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
        {"System", 400, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
        {"MS Serif", 400, false, "Liberation Serif", "LiberationSerif-Regular.ttf"},
        {"Arial", 700, true, "Liberation Sans", "LiberationSans-BoldItalic.ttf"},
        {"Arial", 401, false, "Liberation Sans", "LiberationSans-Bold.ttf"},
        {"Times New Roman", 400, true, "Liberation Serif", "LiberationSerif-Italic.ttf"},
        {"", 400, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
    };
    // One capture around the whole loop lets a single check at the end prove that none of the
    // eleven lookups printed anything.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        ResolvedFont r = resolver().resolve(logFont(c.face, c.weight, c.italic));
        EXPECT_EQ(r.family, c.family) << c.face;
        EXPECT_EQ(fileName(r), c.file) << c.face;
        // The empty name is not marked as substituted either, so its fallback is treated as a
        // mapping, not as a missing font.
        EXPECT_FALSE(r.substituted) << c.face;
        EXPECT_FALSE(r.file.synthesizeBold) << c.face;
        EXPECT_FALSE(r.file.synthesizeItalic) << c.face;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(FontResolver, AMissingFamilyWarnsOncePerFaceName)
{
    FontResolver own; // its own record of the names already warned about
    testing::internal::CaptureStderr();
    ResolvedFont first = own.resolve(logFont("Vemo No Such Face"));
    // This name differs from the first only in case and style, so it must not add a second
    // warning; the third name is new and warns again.
    ResolvedFont again = own.resolve(logFont("VEMO NO SUCH FACE", 700, true));
    ResolvedFont other = own.resolve(logFont("Another Missing Face"));
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(first.substituted);
    EXPECT_TRUE(again.substituted);
    EXPECT_FALSE(first.family.empty());
    EXPECT_NE(first.family, "Vemo No Such Face");
    // The expected text is built from the families actually chosen, so the test does not fix which
    // fallback family is used.
    EXPECT_EQ(err, "vemo2swf: warning: font 'Vemo No Such Face' is not installed; using '" + first.family +
                       "'\n" + "vemo2swf: warning: font 'Another Missing Face' is not installed; using '" +
                       other.family + "'\n");
}

TEST(FontResolver, NamesAreReadAsWindows1252)
{
    FontResolver own;
    testing::internal::CaptureStderr();
    // The byte \xE9 is one character in Windows-1252; the warning must show it as its two-byte
    // UTF-8 form.
    own.resolve(logFont("Caf\xE9 Missing"));
    std::string err = testing::internal::GetCapturedStderr();
    // rfind from position 0 can only match at the start, so this checks the message prefix and
    // lets the chosen family vary.
    EXPECT_EQ(err.rfind("vemo2swf: warning: font 'Caf\xC3\xA9 Missing' is not installed", 0), 0u) << err;
}

TEST(FontResolver, AnUnreadableConfigurationIsReportedAndTheSystemRulesStillApply)
{
    // Capture starts before the resolver is built, so a warning printed while loading the
    // configuration is caught as well.
    testing::internal::CaptureStderr();
    FontResolver own("/nonexistent/vemo-fonts.conf");
    ResolvedFont arial = own.resolve(logFont("Arial"));
    ResolvedFont system = own.resolve(logFont("System"));
    std::string err = testing::internal::GetCapturedStderr();
    // Arial still maps without substitution when the configuration cannot be read, so that mapping
    // does not come from this file.
    EXPECT_EQ(arial.family, "Liberation Sans");
    EXPECT_FALSE(arial.substituted);
    EXPECT_TRUE(system.substituted); // our mapping is missing, so System is an unknown face now
    EXPECT_EQ(
        err.rfind("vemo2swf: warning: cannot read the font configuration '/nonexistent/vemo-fonts.conf'\n",
                  0),
        0u)
        << err;
}

TEST(FontResolver, StylesTheFamilyLacksAreToBeSynthesised)
{
    // A family installed with one upright regular face only (from the DejaVu fonts), if present.
    FontResolver own;
    testing::internal::CaptureStderr();
    // Bold italic is asked of a family whose only face is upright regular, so both styles must be
    // faked from that one file.
    ResolvedFont r = own.resolve(logFont("DejaVu Math TeX Gyre", 700, true));
    ResolvedFont plain = own.resolve(logFont("DejaVu Math TeX Gyre"));
    testing::internal::GetCapturedStderr();
    if (r.substituted)
        GTEST_SKIP() << "DejaVu Math TeX Gyre is not installed";
    EXPECT_EQ(fileName(r), "DejaVuMathTeXGyre.ttf");
    EXPECT_TRUE(r.file.synthesizeBold);
    EXPECT_TRUE(r.file.synthesizeItalic);
    EXPECT_FALSE(plain.file.synthesizeBold);
    EXPECT_FALSE(plain.file.synthesizeItalic);

    // Opening the resolved files applies the flags: the styled face reports both fakes, its
    // outline for 'a' differs from the upright one, and its advance is wider.
    auto styled = platform::FontFace::open(r.file);
    auto upright = platform::FontFace::open(plain.file);
    EXPECT_TRUE(styled->synthesizedBold());
    EXPECT_TRUE(styled->synthesizedItalic());
    EXPECT_NE(styled->glyph('a')->outline, upright->glyph('a')->outline);
    EXPECT_GT(styled->advance('a'), upright->advance('a'));
}

TEST(FontResolver, DefaultConfigurationFileIsOursUnlessTheEnvironmentNamesOne)
{
    // Cleared first so that a value inherited from the environment cannot change the default; the
    // bundled file must exist.
    unsetenv("VEMO_FONTCONFIG_FILE");
    EXPECT_TRUE(std::filesystem::is_regular_file(platform::defaultFontConfigFile()));
    EXPECT_EQ(platform::defaultFontConfigFile().filename(), "vemo-fonts.conf");
    // The final 1 overwrites any existing value. The path need not exist, since only the returned
    // name is compared.
    setenv("VEMO_FONTCONFIG_FILE", "/tmp/other.conf", 1);
    EXPECT_EQ(platform::defaultFontConfigFile(), "/tmp/other.conf");
    // Cleared again so that later tests in the same process see the default.
    unsetenv("VEMO_FONTCONFIG_FILE");
}

} // namespace
