// The SWF container: the header (signature, version, stage, frame rate, frame count), a body
// compressed with zlib for the "CWS" signature, and the tags. Lengths in the file are checked
// against the bytes that are really there; nothing is trusted.
#pragma once

#include "render/Expected.h"
#include "render/Records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace render {

// The largest movie body unpacked from a compressed file: a bound on memory for a file whose
// header claims more than any real movie holds.
inline constexpr std::size_t kLargestMovieBytes = std::size_t{256} << 20;

struct MovieHeader {
    std::uint8_t version = 0;
    bool compressed = false;
    std::uint32_t fileLength = 0; // as the header gives it
    Rect stage;                   // twips
    double frameRate = 0;         // frames per second (8.8 fixed point in the file)
    std::uint16_t frameCount = 0;
};

// One tag: its code and its body (a view into the movie's bytes).
struct Tag {
    std::uint16_t code = 0;
    std::span<const std::uint8_t> body;
};

// A tag list that ended early: the tags read so far, and why it stopped (empty when it ended with
// an End tag or exactly at the end of the bytes).
struct TagList {
    std::vector<Tag> tags;
    std::string problem;
};

// A movie's header and the bytes its tags are read from (unpacked when the file was compressed).
class MovieFile {
public:
    // Reads the header; unpacks a compressed body. Fails for what is not a movie, a truncated
    // header or a compressed body that cannot be unpacked at all. A body shorter than the header
    // says is read as far as it goes (its tag list says where it stopped).
    static Expected<MovieFile> read(std::span<const std::uint8_t> file);

    const MovieHeader& header() const { return header_; }
    // The tags of the main timeline, up to the End tag.
    TagList tags() const;

private:
    MovieHeader header_;
    std::vector<std::uint8_t> bytes_; // the whole file, unpacked
    std::size_t firstTag_ = 0;
};

// Splits bytes into tags (each a short or long header, then its body), up to an End tag or the
// end of the bytes. A tag whose length runs past the end stops the list with a problem.
TagList readTags(std::span<const std::uint8_t> bytes);

} // namespace render
