// The bytes of a finished movie as pieces in order, most of them pointing into the streams that hold
// them, so that the movie goes to its file or buffer without being gathered into one copy first.
#pragma once

#include "flash/FSWFStream.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace flash {

class FByteParts {
public:
    // Points at the stream's bytes and payloads; the stream must outlive the parts, unchanged.
    void add(const FSWFStream& stream) { stream.appendParts(parts_); }
    void addBytes(std::span<const std::uint8_t> bytes) { parts_.push_back(bytes); }
    // A stream that the parts own, for the small pieces made while the movie is written (headers);
    // add it once it is complete.
    FSWFStream& scratch() { return owned_.emplace_back(); }

    const std::vector<std::span<const std::uint8_t>>& parts() const { return parts_; }
    std::size_t byteSize() const;
    void copyTo(std::uint8_t* destination) const;

private:
    std::vector<std::span<const std::uint8_t>> parts_;
    std::deque<FSWFStream> owned_;
};

} // namespace flash
