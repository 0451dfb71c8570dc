/*
 * Turns a movie file's bytes into an owned buffer and a header, and cuts the buffer into tags.
 * read checks the signature, then either copies the file as it is or unpacks it with zlib behind
 * the first eight bytes. It then reads the stage, frame rate and frame count and records where the
 * first tag starts. readTags splits the bytes after that point into views into the MovieFile's
 * buffer.
 */
#include "render/MovieFile.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace render {

namespace {

constexpr std::size_t kSignatureBytes = 8; // signature, version, file length
constexpr std::uint16_t kEndTag = 0;
constexpr std::uint16_t kLongLength = 0x3F;

// Unpacks the zlib stream into out (which holds the header already), up to `limit` bytes in all.
// Answers a problem, or an empty string. A stream that ends early keeps what it gave.
std::string inflateInto(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out,
                        std::size_t limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return "cannot start unpacking";
    stream.next_in = const_cast<Bytef*>(packed.data());
    // zlib takes a 32-bit count, so a larger input is given only its first UINT32_MAX bytes.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(packed.size(), UINT32_MAX));
    constexpr std::size_t kChunk = 1 << 16;
    int status = Z_OK;
    // Each round unpacks at most 64 KiB and never goes past limit. Reaching limit ends the loop
    // with Z_OK, so a larger movie is cut at limit and no problem is reported.
    while (status == Z_OK && out.size() < limit) {
        const std::size_t start = out.size();
        const std::size_t room = std::min(kChunk, limit - start);
        out.resize(start + room);
        stream.next_out = out.data() + start;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(start + room - stream.avail_out);
        // Z_BUF_ERROR with no input left means the stream ended early; what came out is kept.
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    // An early end counts as success; only other zlib errors are reported as a problem.
    if (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR)
        return {};
    return "the compressed movie is damaged";
}

} // namespace

Expected<MovieFile> MovieFile::read(std::span<const std::uint8_t> file)
{
    if (file.size() < kSignatureBytes)
        return readError("not a Flash movie: the file is too short");
    const bool compressed = file[0] == 'C';
    if ((file[0] != 'F' && !compressed) || file[1] != 'W' || file[2] != 'S')
        return readError("not a Flash movie: no FWS or CWS signature");
    MovieFile movie;
    MovieHeader& h = movie.header_;
    h.compressed = compressed;
    h.version = file[3];
    h.fileLength = std::uint32_t{file[4]} | std::uint32_t{file[5]} << 8 | std::uint32_t{file[6]} << 16 |
                   std::uint32_t{file[7]} << 24;
    if (compressed) {
        // The header's length is a hint only; the bound is ours.
        movie.bytes_.reserve(std::clamp<std::size_t>(h.fileLength, kSignatureBytes, kLargestMovieBytes));
        movie.bytes_.assign(file.begin(), file.begin() + kSignatureBytes);
        const std::string problem =
            inflateInto(file.subspan(kSignatureBytes), movie.bytes_, kLargestMovieBytes);
        // Damage found after some bytes came out is dropped, and the movie plays from what was
        // unpacked.
        if (!problem.empty() && movie.bytes_.size() == kSignatureBytes)
            return readError(problem);
    } else {
        // Players read what is there, whatever length the header gives.
        movie.bytes_.assign(file.begin(), file.end());
    }
    BitReader in(std::span(movie.bytes_).subspan(kSignatureBytes));
    h.stage = readRect(in);
    // The frame rate is 8.8 fixed point: 0x1800 reads as 24.0 frames a second.
    h.frameRate = in.u16() / 256.0;
    h.frameCount = in.u16();
    if (in.overrun())
        return readError("the movie's header is cut short");
    // position() counts from the reader's start, which is eight bytes into bytes_.
    movie.firstTag_ = kSignatureBytes + in.position();
    return movie;
}

TagList MovieFile::tags() const
{
    return readTags(std::span(bytes_).subspan(firstTag_));
}

TagList readTags(std::span<const std::uint8_t> bytes)
{
    TagList list;
    BitReader in(bytes);
    while (!in.atEnd()) {
        const std::uint16_t header = in.u16();
        // The upper 10 bits are the code and the lower 6 the length, so 0x0043 is code 1 with 3
        // bytes. A length of 0x3F means a 32-bit length follows.
        const std::uint16_t code = header >> 6;
        std::uint32_t length = header & kLongLength;
        if (length == kLongLength)
            length = in.u32();
        if (in.overrun()) {
            list.problem = "a tag's header is cut short";
            break;
        }
        // A length longer than what remains stops the list there, keeping the tags before it.
        if (length > in.remaining()) {
            list.problem = "tag " + std::to_string(code) + " claims " + std::to_string(length) +
                           " bytes where " + std::to_string(in.remaining()) + " remain";
            break;
        }
        // The end tag stops reading, and any bytes after it are ignored.
        if (code == kEndTag)
            break;
        list.tags.push_back(Tag{code, in.bytes(length)});
    }
    return list;
}

} // namespace render
