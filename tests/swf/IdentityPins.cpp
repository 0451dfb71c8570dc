/*
 * Turns an exported movie into text lines and compares them with lines stored in a pin file in the
 * source tree. pinLines makes a checksum line for the whole movie, a header line, and then one
 * line per tag giving its timeline, frame, tag name, length and a short checksum. expectPinned
 * rewrites the pin when VEMO_UPDATE_PINS is set; otherwise it reads the pin and reports what
 * difference finds. difference locates the first changed line after the checksum line and counts
 * the changed positions, and described turns a tag line back into readable text.
 */
#include "IdentityPins.h"

#include "support/SwfWalker.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace identitytest {

namespace {

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes)
{
    // Each byte is xor-ed into the hash and the result is then multiplied, in the FNV-1a order;
    // the product wraps modulo 2^64.
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t value)
{
    char text[24];
    // Sixteen lower-case hex digits, zero-padded, so every hash has the same width.
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// Enough to tell which tag changed (the whole movie's checksum is the 64-bit one).
std::string shortHex(std::uint64_t value)
{
    // Keeps the last eight digits, which are the low 32 bits.
    return hex(value).substr(8);
}

// The tags a movie of this exporter holds, by the names the format gives them.
std::string tagName(std::uint16_t code)
{
    static const std::map<std::uint16_t, const char*> kNames = {
        {0, "End"},
        {1, "ShowFrame"},
        {2, "DefineShape"},
        {4, "PlaceObject"},
        {5, "RemoveObject"},
        {6, "DefineBits"},
        {7, "DefineButton"},
        {8, "JPEGTables"},
        {9, "SetBackgroundColor"},
        {10, "DefineFont"},
        {11, "DefineText"},
        {12, "DoAction"},
        {13, "DefineFontInfo"},
        {14, "DefineSound"},
        {15, "StartSound"},
        {17, "DefineButtonSound"},
        {18, "SoundStreamHead"},
        {19, "SoundStreamBlock"},
        {20, "DefineBitsLossless"},
        {21, "DefineBitsJPEG2"},
        {22, "DefineShape2"},
        {24, "Protect"},
        {26, "PlaceObject2"},
        {28, "RemoveObject2"},
        {32, "DefineShape3"},
        {33, "DefineText2"},
        {34, "DefineButton2"},
        {35, "DefineBitsJPEG3"},
        {36, "DefineBitsLossless2"},
        {37, "DefineEditText"},
        {39, "DefineSprite"},
        {43, "FrameLabel"},
        {45, "SoundStreamHead2"},
        {48, "DefineFont2"},
    };
    const auto found = kNames.find(code);
    // A code missing from the table comes out as "Tag" and its number, e.g. "Tag50", so an unknown
    // tag still gets its own line.
    return found != kNames.end() ? found->second : "Tag" + std::to_string(code);
}

std::filesystem::path pinFile(const std::string& name)
{
    // Pins are read from and written to the source tree, not the build tree, so updating them
    // changes files there.
    return std::filesystem::path(VEMO_SOURCE_DIR) / "tests" / "swf" / "identity" / (name + ".pin");
}

// "tag 17: clip 4, frame 2: PlaceObject2, 20 bytes (1a2b3c4d)" from the tag line "4:2 PlaceObject2 20
// 1a2b3c4d"; the line itself otherwise.
std::string described(const std::vector<std::string>& lines, std::size_t index)
{
    // An index past the end of one list, which happens when that list is shorter, reads "(none)".
    if (index >= lines.size())
        return "(none)";
    // The first two lines are the checksum and header lines, shown as they are.
    if (index < 2)
        return lines[index];
    std::istringstream in(lines[index]);
    std::string place, name, length, sum;
    in >> place >> name >> length >> sum;
    const std::size_t colon = place.find(':');
    // A line with no colon, such as an "unreadable:" line, is shown as it is.
    if (colon == std::string::npos)
        return lines[index];
    const std::string clip = place.substr(0, colon);
    // Tag numbers count from zero after the two leading lines, so line index 2 is tag 0.
    return "tag " + std::to_string(index - 2) + ": " + (clip == "0" ? "main timeline" : "clip " + clip) +
           ", frame " + place.substr(colon + 1) + ": " + name + ", " + length + " bytes (" + sum + ")";
}

} // namespace

std::string checksum(const std::vector<std::uint8_t>& bytes)
{
    // The byte count sits beside the hash, so a change in length is visible without comparing
    // hashes.
    return hex(fnv1a(bytes)) + "/" + std::to_string(bytes.size());
}

std::vector<std::string> pinLines(const std::vector<std::uint8_t>& movie)
{
    std::vector<std::string> lines{"movie " + checksum(movie)};
    try {
        const swftest::SwfWalker walker(movie);
        const swftest::Header& h = walker.header();
        // The header line's hash covers only the first h.size bytes of the movie.
        lines.push_back("header version " + std::to_string(h.version) + ", " + std::to_string(h.frameCount) +
                        " frames, rate " + std::to_string(h.frameRate) + ", stage " +
                        std::to_string(h.frame.xmax - h.frame.xmin) + " x " +
                        std::to_string(h.frame.ymax - h.frame.ymin) + " twips, " +
                        hex(fnv1a(std::span(movie).first(h.size))));
        std::map<std::uint16_t, std::size_t> frames; // frames shown so far, per timeline
        for (const swftest::Tag& tag : walker.tags()) {
            const std::size_t end = tag.bodyOffset + tag.length;
            // A sprite's line covers its own header and fields; its tags have lines of their own.
            const std::size_t own = tag.code == 39 ? tag.bodyOffset + 4 : end;
            // The frame number is read before a ShowFrame bumps it, so a ShowFrame line carries
            // the index of the frame it closes; each timeline counts its frames separately.
            lines.push_back(std::to_string(tag.spriteId) + ":" + std::to_string(frames[tag.spriteId]) + " " +
                            tagName(tag.code) + " " + std::to_string(tag.length) + " " +
                            shortHex(fnv1a(std::span(movie).subspan(tag.offset, own - tag.offset))));
            if (tag.code == 1)
                ++frames[tag.spriteId];
        }
    } catch (const std::exception& e) {
        // Lines made before the failure are kept, so a broken movie still compares line by line up
        // to where the walker stopped.
        lines.push_back(std::string("unreadable: ") + e.what());
    }
    return lines;
}

std::string difference(const std::vector<std::string>& pinned, const std::vector<std::string>& now)
{
    if (pinned == now)
        return "";
    // The first line is the whole movie's checksum: the first difference is looked for after it.
    std::size_t first = 1;
    // Example: with 10 pinned lines and 12 now, the first 10 being equal, first ends at 10 and the
    // pinned side is described as "(none)".
    while (first < pinned.size() && first < now.size() && pinned[first] == now[first])
        ++first;
    std::size_t differing = 0;
    // Counts positions, not tags: one inserted tag shifts every later line, and all of those lines
    // count as differing.
    for (std::size_t i = 1; i < std::max(pinned.size(), now.size()); ++i)
        if (i >= pinned.size() || i >= now.size() || pinned[i] != now[i])
            ++differing;
    std::string text = "the movie differs from its pin: " + (pinned.empty() ? "(nothing)" : pinned[0]) +
                       " then, " + (now.empty() ? "(nothing)" : now[0]) + " now.\n";
    // The line number is shown counting from one, so it matches a line in the pin file.
    text += "first difference at " +
            (first >= pinned.size() && first >= now.size() ? std::string("the end")
                                                           : "line " + std::to_string(first + 1)) +
            ":\n  pinned: " + described(pinned, first) + "\n  now:    " + described(now, first) + "\n";
    text += std::to_string(differing) + " of " + std::to_string(std::max(pinned.size(), now.size()) - 1) +
            " lines differ (" + std::to_string(pinned.size() - 1) + " pinned, " +
            std::to_string(now.size() - 1) + " now)";
    return text;
}

void expectPinned(const std::string& name, const std::vector<std::uint8_t>& movie)
{
    const std::vector<std::string> now = pinLines(movie);
    const std::filesystem::path file = pinFile(name);
    // Any value of VEMO_UPDATE_PINS, even an empty one, turns on update mode; the pin is then
    // rewritten and no comparison is made.
    if (std::getenv("VEMO_UPDATE_PINS")) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : now)
            out << line << "\n";
        ASSERT_TRUE(out.good()) << "cannot write " << file;
        std::printf("pinned %s: %s\n", name.c_str(), now.front().c_str());
        return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file << " is missing: run the test with VEMO_UPDATE_PINS=1 (see CONTRIBUTING.md)";
    std::vector<std::string> pinned;
    // getline drops the newline that each written line ended with, so the lines read back match
    // pinLines output exactly.
    for (std::string line; std::getline(in, line);)
        pinned.push_back(line);
    const std::string differs = difference(pinned, now);
    EXPECT_EQ(differs, "")
        << name << ": " << differs
        << "\nIf the change is intended, refresh the pins with VEMO_UPDATE_PINS=1 and review "
           "`git diff tests/swf/identity/` (see CONTRIBUTING.md).";
}

} // namespace identitytest
