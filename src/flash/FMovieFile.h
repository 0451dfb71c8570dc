// Writing a movie to disk without ever leaving a half-written file at the destination.
#pragma once

#include "flash/FByteSink.h"

#include "platform/ReplaceFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace flash {

// A movie file written as it is made: into a new file beside the destination (made at once, so a
// destination that cannot be written is known before any work), which takes the destination's place
// at commit (a link stays a link, an old movie's permissions are kept, a destination that is no
// regular file is refused). Until then an existing file at path stays as it was; a movie file
// destroyed without commit (a failure on the way) removes what it wrote. WriteError names the path
// and the reason.
class FMovieFile final : public FByteSink {
public:
    explicit FMovieFile(const std::string& path);
    void patch(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    // Answers the file's size.
    std::uint64_t commit();

protected:
    void put(std::span<const std::uint8_t> bytes) override;

private:
    [[noreturn]] void fail(const char* doing) const;

    platform::ReplacingFile file_;
};

// Writes the parts one after the other into a movie file and commits it.
void writeFileReplacing(const std::string& path, const std::vector<std::span<const std::uint8_t>>& parts);

} // namespace flash
