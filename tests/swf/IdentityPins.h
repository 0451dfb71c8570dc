// Movies pinned byte for byte, one file per movie in tests/swf/identity/: the movie's checksum, its
// header, then one line per tag (its timeline, frame, name, length and checksum). A movie that
// differs from its pin is reported by the first tag that differs, with its clip and frame, so that
// a change shows where it is. After an intended change, VEMO_UPDATE_PINS=1 rewrites the files (see
// CONTRIBUTING.md); the difference is then reviewed in `git diff tests/swf/identity/`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace identitytest {

// "3496bf2acd43d4c6/98466": FNV-1a over the bytes, and their count.
std::string checksum(const std::vector<std::uint8_t>& bytes);

// The lines of a movie's pin: "movie CHECKSUM", "header ...", then a line per tag in file order: its
// timeline (0 the main one, else the clip's id) and frame, its name, length and checksum:
// "0:3 PlaceObject2 20 1a2b3c4d", "12:0 ShowFrame 0 5e6f7a8b".
std::vector<std::string> pinLines(const std::vector<std::uint8_t>& movie);

// What differs between the pinned lines and a movie's: "" when nothing does, else the first line
// that differs (tag number, clip, frame, name, length), and how many differ.
std::string difference(const std::vector<std::string>& pinned, const std::vector<std::string>& now);

// Compares the movie with tests/swf/identity/NAME.pin, adding a test failure that says what
// differs; with the environment variable VEMO_UPDATE_PINS set, writes the pin file instead.
void expectPinned(const std::string& name, const std::vector<std::uint8_t>& movie);

} // namespace identitytest
