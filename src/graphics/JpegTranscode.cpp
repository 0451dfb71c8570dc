/*
 * Rewrites a JPEG's entropy coding without decoding its pixels. libjpeg reads the DCT coefficients
 * and writes them back with Huffman tables computed for this image. The output is appended to a
 * vector through a custom destination. Transcoder keeps both libjpeg objects, the shared error
 * manager and the output in the caller's frame. transcode runs the steps after a setjmp, and
 * transcodeToBaseline turns a false result into a JpegError carrying the stored message.
 */
#include "graphics/JpegTranscode.h"

#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "graphics/ImageError.h"
#include "graphics/JpegErrorManager.h"

#include <jerror.h>

namespace graphics {

namespace {

// A compression destination that appends to a vector. (libjpeg's own memory destination leaves
// its caller's pointer dangling when it has grown the buffer and an error follows.)
struct VectorDestination {
    jpeg_destination_mgr pub{};
    std::vector<std::uint8_t>* out = nullptr;
    std::uint8_t buffer[16384] = {};

    void attach(j_compress_ptr cinfo, std::vector<std::uint8_t>& target)
    {
        // The cast in of() turns cinfo->dest, which points at pub, back into the whole struct;
        // that is only valid while pub stays the first member at offset zero.
        static_assert(offsetof(VectorDestination, pub) == 0);
        out = &target;
        pub.init_destination = &init;
        pub.empty_output_buffer = &empty;
        pub.term_destination = &term;
        cinfo->dest = &pub;
    }

    static VectorDestination* of(j_compress_ptr cinfo)
    {
        return reinterpret_cast<VectorDestination*>(cinfo->dest);
    }

    static void init(j_compress_ptr cinfo)
    {
        VectorDestination* d = of(cinfo);
        d->pub.next_output_byte = d->buffer;
        d->pub.free_in_buffer = sizeof d->buffer;
    }

    // Appends n bytes of the buffer; raises libjpeg's out-of-memory error when that fails.
    static void flush(j_compress_ptr cinfo, std::size_t n)
    {
        VectorDestination* d = of(cinfo);
        bool stored = true;
        try {
            d->out->insert(d->out->end(), d->buffer, d->buffer + n);
        } catch (const std::bad_alloc&) {
            stored = false;
        }
        // The error exit is called after the catch block has ended, so libjpeg's jump never leaves
        // from inside a running handler.
        if (!stored) {
            cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
            (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
        }
        // The buffer counts as entirely free again after each flush, so every call to empty()
        // hands libjpeg a fresh 16384 bytes.
        init(cinfo);
    }

    static boolean empty(j_compress_ptr cinfo)
    {
        flush(cinfo, sizeof of(cinfo)->buffer);
        return TRUE;
    }

    static void term(j_compress_ptr cinfo)
    {
        // Only the part libjpeg actually wrote is appended: with 100 bytes still free, 16284 are
        // stored.
        flush(cinfo, sizeof of(cinfo)->buffer - of(cinfo)->pub.free_in_buffer);
    }
};

// Everything that must survive a jump out of libjpeg lives here, in the caller's frame.
struct Transcoder {
    JpegErrorManager errors;
    jpeg_decompress_struct source{};
    jpeg_compress_struct target{};
    bool sourceCreated = false;
    bool targetCreated = false;
    VectorDestination destination;
    std::vector<std::uint8_t> output;

    Transcoder() = default;
    Transcoder(const Transcoder&) = delete;
    Transcoder& operator=(const Transcoder&) = delete;
    ~Transcoder()
    {
        // Each flag is set only after its create call returns, so a jump that comes earlier
        // destroys only objects that were set up.
        if (targetCreated)
            jpeg_destroy_compress(&target);
        if (sourceCreated)
            jpeg_destroy_decompress(&source);
    }
};

// Holds nothing that needs destroying, so a jump back to its setjmp skips no destructor.
bool transcode(Transcoder& t, std::span<const std::uint8_t> jpeg, const JpegTranscodeOptions& options)
{
    if (setjmp(t.errors.jump) != 0)
        return false;

    t.errors.maxScans = options.maxScans;
    t.source.err = t.errors.attach();
    jpeg_create_decompress(&t.source);
    t.sourceCreated = true;
    // The memory limit and the scan limit are installed before jpeg_read_header, so they already
    // govern reading the header.
    t.source.mem->max_memory_to_use = options.maxMemory;
    t.errors.limitScans(&t.source);
    jpeg_mem_src(&t.source, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&t.source, TRUE);
    // This check runs before jpeg_read_coefficients allocates the coefficient arrays. The product
    // is taken in size_t: with the default limit of 1 << 26, 8192 x 8192 passes and 8193 x 8192 is
    // refused.
    if (static_cast<std::size_t>(t.source.image_width) * t.source.image_height > options.maxPixels) {
        std::snprintf(t.errors.message, sizeof t.errors.message, "JPEG image of %u x %u pixels is too large",
                      t.source.image_width, t.source.image_height);
        return false;
    }
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&t.source);

    // Both objects use the same error manager, so an error during compression jumps back to the
    // same setjmp.
    t.target.err = &t.errors.pub;
    jpeg_create_compress(&t.target);
    t.targetCreated = true;
    t.target.mem->max_memory_to_use = options.maxMemory;
    t.destination.attach(&t.target, t.output);
    jpeg_copy_critical_parameters(&t.source, &t.target);
    // Makes libjpeg build Huffman tables fitted to these coefficients instead of using the
    // standard tables.
    t.target.optimize_coding = TRUE;
    jpeg_write_coefficients(&t.target, coefficients);
    jpeg_finish_compress(&t.target);
    // The coefficient arrays belong to the source object, so it is finished only after compression
    // has used them.
    jpeg_finish_decompress(&t.source);
    return true;
}

} // namespace

std::vector<std::uint8_t> transcodeToBaseline(std::span<const std::uint8_t> jpeg,
                                              const JpegTranscodeOptions& options)
{
    // Transcoder is declared outside the function that calls setjmp, so its destructor still runs
    // after a jump and its message can still be read here.
    Transcoder t;
    if (!transcode(t, jpeg, options))
        throw JpegError(t.errors.message);
    return std::move(t.output);
}

} // namespace graphics
