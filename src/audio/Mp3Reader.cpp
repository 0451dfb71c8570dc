/*
 * Decodes MP3 bytes held in memory with libmpg123 in feed mode and passes the float samples
 * through a PcmForwarder to the sink. The file is fed in pieces of 16384 bytes. After each piece,
 * the decoder is drained by calls with no new input until it needs more data or is done. The first
 * format reported begins the forwarder. Decoding stops early on an error once audio has begun, or
 * when the forwarder answers that the sound is long enough.
 */
#include "audio/Mp3Reader.h"

#include "audio/AudioError.h"
#include "audio/PcmForwarder.h"

#include <mpg123.h>

#include <memory>
#include <string>
#include <vector>

namespace audio {

namespace {

// Deleter for the unique_ptr, so the handle is closed and freed on every way out, thrown errors
// included.
struct Closer {
    void operator()(mpg123_handle* h) const
    {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

// Bytes fed to the decoder at a time, and the room for what it gives back.
constexpr std::size_t kFeedBytes = 16384;
constexpr std::size_t kOutBytes = 1 << 16;

} // namespace

DecodeSummary readMp3(std::span<const std::uint8_t> file, PcmSink& sink)
{
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, Closer> mh(mpg123_new(nullptr, &error));
    if (!mh)
        throw AudioError(std::string("the MP3 decoder cannot start: ") + mpg123_plain_strerror(error));
    // Quiet (the reasons come back as values), floats, every rate and channel count it knows.
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Every format is cleared, then 32-bit float is allowed again for each rate the library lists,
    // so the output is always float, mono or stereo.
    mpg123_format_none(mh.get());
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(mh.get()) != MPG123_OK)
        throw AudioError(std::string("the MP3 decoder cannot start: ") + mpg123_strerror(mh.get()));

    PcmForwarder out(sink);
    long rate = 0;
    int channels = 0;
    std::vector<unsigned char> decoded(kOutBytes);
    std::size_t fed = 0;
    bool more = true;
    while (more) {
        const std::size_t n = std::min(kFeedBytes, file.size() - fed);
        // For an empty file nothing is fed, the loop ends after one pass, and the format never
        // seen makes the check below throw.
        const unsigned char* in = n != 0 ? file.data() + fed : nullptr;
        fed += n;
        std::size_t done = 0;
        int status = mpg123_decode(mh.get(), in, n, decoded.data(), decoded.size(), &done);
        for (;;) {
            if (status == MPG123_NEW_FORMAT) {
                long r = 0;
                int c = 0, encoding = 0;
                mpg123_getformat(mh.get(), &r, &c, &encoding);
                // A new-format report with the same rate and channels is accepted without a second
                // begin.
                if (out.begun() && (r != rate || c != channels))
                    throw AudioError("the MP3 changes from " + std::to_string(rate) + " Hz to " +
                                     std::to_string(r) + " Hz or its channels on the way");
                if (!out.begun()) {
                    rate = r;
                    channels = c;
                    out.begin(rate, channels);
                }
            } else if (status == MPG123_ERR) {
                if (!out.begun())
                    throw AudioError(mpg123_strerror(mh.get()));
                more = false; // a damaged end: what came before stays
                break;
            }
            if (done != 0 && out.begun() &&
                !out.write(reinterpret_cast<const float*>(decoded.data()),
                           done / (sizeof(float) * static_cast<std::size_t>(channels)))) {
                more = false;
                break;
            }
            // A call that succeeded but gave nothing also ends the drain, and feeding resumes.
            if (status == MPG123_NEED_MORE || status == MPG123_DONE || (status == MPG123_OK && done == 0))
                break;
            status = mpg123_decode(mh.get(), nullptr, 0, decoded.data(), decoded.size(), &done);
        }
        if (fed == file.size())
            more = false;
    }
    if (!out.begun())
        throw AudioError("no MPEG audio frame in it");
    return out.finish();
}

} // namespace audio
