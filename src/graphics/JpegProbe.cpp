/*
 * Walks a JPEG's marker segments without decoding, using a cursor that throws JpegError wherever
 * the data ends early. Frame headers give the size and the progressive flag, and comments (and
 * APP12 when asked) are printed. Every other segment is skipped by its length, and the walk ends
 * at the first scan or the end marker.
 */
#include "graphics/JpegProbe.h"
#include "platform/Diagnostics.h"

#include <cstdio>
#include <string>

#include "graphics/ByteCursor.h"
#include "graphics/ImageError.h"

namespace graphics {

namespace {

class MarkerReader {
public:
    explicit MarkerReader(std::span<const std::uint8_t> data) : in_(data) {}

    int byte()
    {
        const int b = in_.byte();
        if (b < 0)
            throw JpegError("Premature EOF in JPEG file");
        return b;
    }

    unsigned word()
    {
        // The high byte is read into its own variable first, since two reads in one expression
        // could run in either order.
        const int high = byte();
        return static_cast<unsigned>(high << 8 | byte());
    }

    void skip(std::size_t n)
    {
        if (!in_.skip(n))
            throw JpegError("Premature EOF in JPEG file");
    }

    // The next marker code: skips to an FF, then past any FF fill bytes.
    int nextMarker()
    {
        int skipped = 0;
        int c = byte();
        // Example: 00 FF FF D9 skips one byte, passes the fill FF and returns D9, with one
        // warning.
        while (c != 0xFF) {
            ++skipped;
            c = byte();
        }
        do {
            c = byte();
        } while (c == 0xFF);
        if (skipped != 0)
            platform::warning("garbage data found in JPEG file");
        return c;
    }

    // A segment's length field, which counts itself.
    unsigned segmentLength()
    {
        const unsigned length = word();
        // Below 2, the length minus 2 would wrap around as unsigned.
        if (length < 2)
            throw JpegError("Erroneous JPEG marker length");
        return length;
    }

private:
    ByteCursor in_;
};

// A comment's text on standard output: printable characters as they are, a backslash doubled,
// CR, LF or CR LF as one line end, anything else as a backslash and three octal digits.
void printComment(MarkerReader& in)
{
    unsigned length = in.segmentLength() - 2;
    std::string text;
    int last = 0;
    for (; length > 0; --length) {
        const int c = in.byte();
        if (c == '\r') {
            text += '\n';
        } else if (c == '\n') {
            // An LF right after a CR belongs to the same line end, so CR LF gives one newline, not
            // two.
            if (last != '\r')
                text += '\n';
        } else if (c == '\\') {
            text += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            // Example: byte 7 prints as a backslash and 007.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
            text += octal;
        }
        last = c;
    }
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
}

bool isFrameHeader(int marker)
{
    // These are the markers C0 to CF, less C4, C8 and CC, which are not frame headers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

JpegProbeResult probeJpeg(std::span<const std::uint8_t> data, bool printApp12)
{
    if (data.size() < 2 || data[0] != 0xFF || data[1] != 0xD8)
        throw JpegError("Not a JPEG file");
    MarkerReader in(data.subspan(2));
    JpegProbeResult result;
    for (;;) {
        const int marker = in.nextMarker();
        if (isFrameHeader(marker)) {
            const unsigned length = in.word();
            in.byte(); // sample precision
            const unsigned height = in.word();
            const unsigned width = in.word();
            const unsigned components = static_cast<unsigned>(in.byte());
            // Precision, height, width and count take 6 bytes plus the 2-byte length, and each
            // component takes 3, so three components need 17.
            if (length != 8 + components * 3)
                throw JpegError("Bogus SOF marker length");
            in.skip(std::size_t{components} * 3);
            result.width = static_cast<int>(width);
            result.height = static_cast<int>(height);
            // A later frame header that is not progressive does not clear the flag.
            if (marker == 0xC2)
                result.progressive = true;
        } else if (marker == 0xD9 || marker == 0xDA) {
            return result;
        } else if (marker == 0xEC && printApp12) {
            std::fputs("APP12 contains:\n", stdout);
            printComment(in);
        } else if (marker == 0xFE) {
            printComment(in);
        } else {
            // Anything else, including APP12 when it is not printed, is skipped by its length.
            in.skip(in.segmentLength() - 2);
        }
    }
}

} // namespace graphics
