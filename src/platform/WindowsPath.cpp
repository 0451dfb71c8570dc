/*
 * Parses stored Windows-style paths into components and finds them on a case-sensitive file
 * system. findIgnoringCase walks the components from a folder through findEntry, which tries the
 * exact and UTF-8 spellings before scanning the folder with sameNameIgnoringCase. That comparison
 * decodes each name with lettersOf and folds it with smallLetter.
 */
#include "platform/WindowsPath.h"

#include "platform/Text.h"

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The letters of a name: UTF-8 when it is valid UTF-8, else Windows-1252.
std::u32string lettersOf(std::string_view name)
{
    // A name that decodes as UTF-8 is read as UTF-8; only a name with invalid bytes falls back to
    // one Windows-1252 code point per byte.
    if (std::optional<std::u32string> utf8 = decodeUtf8(name))
        return *utf8;
    std::u32string out;
    for (char c : name)
        out.push_back(cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// The small form of the capitals Windows-1252 holds.
char32_t smallLetter(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // À to Þ, without the multiplication sign
        return c + 0x20;
    switch (c) {
    case 0x0152:
        return 0x0153; // Œ
    case 0x0160:
        return 0x0161; // Š
    case 0x0178:
        return 0x00FF; // Ÿ
    case 0x017D:
        return 0x017E; // Ž
    default:
        return c;
    }
}

bool fits(const fs::path& place, bool folder)
{
    // The error_code overloads make a missing or unreadable entry answer false instead of
    // throwing.
    std::error_code error;
    return folder ? fs::is_directory(place, error) : fs::exists(place, error);
}

// The entry of folder that stands for name (a folder when wantFolder), or nothing.
std::optional<fs::path> findEntry(const fs::path& folder, const std::string& name, bool wantFolder)
{
    // The exact spellings are tried first, so the folder is listed only when neither exists.
    for (const std::string& candidate : {name, storedNameToUtf8(name)})
        if (fits(folder / candidate, wantFolder))
            return folder / candidate;

    std::optional<std::string> first;
    std::error_code error;
    // An empty folder is listed as the current directory but joined as empty, so the answer stays
    // relative; a read error ends the listing with what was found so far.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string entry = it->path().filename().string();
        // Keeping the bytewise smallest match makes the answer independent of directory order when
        // several entries differ only in case.
        if ((!first || entry < *first) && sameNameIgnoringCase(entry, name) &&
            fits(folder / entry, wantFolder))
            first = std::move(entry);
    }
    if (!first)
        return std::nullopt;
    return folder / *first;
}

} // namespace

WindowsPath parseWindowsPath(std::string_view stored)
{
    WindowsPath path;
    // The drive letter is dropped, so "C:x" and "C:\x" give the same components.
    if (stored.size() >= 2 && isAsciiLetter(stored[0]) && stored[1] == ':') {
        path.root = WindowsPath::Root::Windows;
        stored.remove_prefix(2);
    } else if (!stored.empty() && stored[0] == '\\') {
        path.root = WindowsPath::Root::Windows;
    } else if (!stored.empty() && stored[0] == '/') {
        path.root = WindowsPath::Root::Slash;
    }

    std::vector<std::string>& parts = path.components;
    size_t start = 0;
    // The <= gives the part after the last separator its pass; empty parts from doubled or
    // trailing separators are skipped below.
    while (start <= stored.size()) {
        size_t end = start;
        while (end < stored.size() && !isSeparator(stored[end]))
            ++end;
        const std::string_view part = stored.substr(start, end - start);
        // The relative "a\..\..\b" gives "..", "b", while "C:\..\x" gives only "x".
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (path.root == WindowsPath::Root::Relative)
                parts.emplace_back(part);
            // Above the root of a disk is the root itself.
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return path;
}

std::string storedNameToUtf8(std::string_view stored)
{
    if (decodeUtf8(stored))
        return std::string(stored);
    return cp1252ToUtf8(stored);
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    const std::u32string x = lettersOf(a);
    const std::u32string y = lettersOf(b);
    // Lengths are compared in code points, so a UTF-8 "é" (two bytes) matches the single
    // Windows-1252 byte 0xE9.
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (smallLetter(x[i]) != smallLetter(y[i]))
            return false;
    return true;
}

std::optional<fs::path> findIgnoringCase(const fs::path& folder, const std::vector<std::string>& components)
{
    // No components answers folder itself.
    fs::path at = folder;
    for (size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        if (components[i] == "..") {
            // ".." is appended, not matched against entries, and is only checked to exist, and to
            // be a folder unless it is the last component.
            at /= "..";
            if (!fits(at, !last))
                return std::nullopt;
            continue;
        }
        std::optional<fs::path> entry = findEntry(at, components[i], !last);
        if (!entry)
            return std::nullopt;
        at = std::move(*entry);
    }
    return at;
}

} // namespace platform
