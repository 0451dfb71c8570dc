// The manual page and --help say the same: every option --help names is described in the manual
// page, which has the sections a manual page is read for.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace {

std::string helpText()
{
    std::string out;
    FILE* pipe = ::popen((std::string("'") + VEMO_EXE + "' --help").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    return out;
}

// The page as a reader sees its words: "\-" is a plain hyphen-minus.
std::string manualPage()
{
    std::ifstream in(std::string(VEMO_SOURCE_DIR) + "/doc/vemo2swf.1");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

TEST(ManualPage, DescribesEveryOptionThatHelpNames)
{
    const std::string help = helpText();
    const std::string page = manualPage();
    ASSERT_FALSE(page.empty()) << "doc/vemo2swf.1 is missing";
    std::set<std::string> options;
    const std::regex option(R"((?:^|[\s\[|(])(--?[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        options.insert((*it)[1]);
    for (const char* known : {"-e", "--html", "--serve", "--play", "--port", "--dump", "--help", "--version"})
        EXPECT_TRUE(options.count(known)) << known << " is not in --help:\n" << help;
    for (const std::string& o : options) {
        // Described under OPTIONS as a tagged paragraph (.B or .BI followed by the option), or as
        // another tag of one (.TQ: "-q" and "--quiet" share their description).
        const std::regex described("\\n\\.T[PQ]\\n\\.BI? " + std::regex_replace(o, std::regex("-"), "\\-") +
                                   "\\b");
        EXPECT_TRUE(std::regex_search(page, described))
            << o << " is named by --help but not described in the manual page";
    }
    for (const char* section :
         {".SH SYNOPSIS", ".SH OPTIONS", ".SH EXIT STATUS", ".SH FILES", ".SH EXAMPLES"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
}

} // namespace
