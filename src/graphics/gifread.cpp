/*
 * Decodes a single-image GIF held in memory. GifFileReader walks the file's blocks in order up to
 * the trailer: it reads the color maps, takes transparency from graphic control extensions and
 * decodes each image's LZW data into a GifFrame. Pixel storage is charged against a MemoryBudget
 * that the reader and readGifData share; going over it throws GifOutOfMemory, as a failed
 * allocation does. Only the first complete image is kept. The file is accepted only when exactly
 * one image decoded completely and that image is not empty; buildGifImage then makes the result.
 */
#include "graphics/gifread.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "graphics/ByteCursor.h"
#include "graphics/FileBytes.h"
#include "graphics/GifDescriptors.h"
#include "graphics/GifDiagnostics.h"
#include "graphics/GifFrame.h"
#include "graphics/GifLzw.h"
#include "graphics/ImageError.h"

namespace graphics {

namespace {

[[noreturn]] void outOfMemory()
{
    gifMessage("fatal error, out of memory\n");
    throw GifOutOfMemory("gifread: fatal error, out of memory");
}

// The pixel storage the reader holds at once, against its limit. A buffer is charged for the
// capacity it holds and releases the same.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t limit) : limit_(limit) {}

    void charge(std::size_t bytes)
    {
        // The check is written as a subtraction so that held_ + bytes cannot overflow; held_ never
        // exceeds limit_, so limit_ - held_ does not wrap.
        if (bytes > limit_ - held_)
            outOfMemory();
        held_ += bytes;
    }
    // Grows the buffer's storage to at least `wanted` bytes: what is asked is checked before it is
    // allocated, and whatever the allocation holds beyond it is charged too.
    void reserve(std::vector<std::uint8_t>& buffer, std::size_t wanted)
    {
        const std::size_t held = buffer.capacity();
        if (wanted <= held)
            return;
        // Example: with capacity 8192 and wanted 16384, 8192 is charged before allocating, then
        // any capacity the allocation gave beyond 16384.
        charge(wanted - held);
        buffer.reserve(wanted);
        charge(buffer.capacity() - wanted);
    }
    // Frees the buffer's storage and gives back what it was charged.
    void release(std::vector<std::uint8_t>& buffer)
    {
        // Gives back the full capacity, which balances only for buffers that were grown through
        // reserve.
        held_ -= buffer.capacity();
        buffer = {};
    }

private:
    std::size_t limit_;
    std::size_t held_ = 0;
};

enum class ImageOutcome { Complete, Failed, FileFailed };

class GifFileReader {
public:
    GifFileReader(std::span<const std::uint8_t> data, const GifReadOptions& options, MemoryBudget& budget)
        : in_(data), options_(options), budget_(budget)
    {
    }

    // Reads up to the trailer; false when the file fails.
    bool read();

    int completeImages() const { return complete_; }
    const std::optional<GifFrame>& firstImage() const { return first_; }

private:
    bool readColorMap(GifColorMap& map, int size);
    bool readExtension();
    ImageOutcome readImage();
    bool decodePixels(GifFrame& frame, int mapSize, LzwDecoder& decoder);
    void drop(GifFrame& frame);

    ByteCursor in_;
    const GifReadOptions& options_;
    MemoryBudget& budget_;
    GifColorMap globalMap_{};
    // 0 means the file has no global map.
    int globalMapSize_ = 0;
    // The transparent index from the latest graphic control extension, or -1 when there is none;
    // only the next image takes it.
    int pendingTransparent_ = -1;
    int complete_ = 0;
    // The first complete image; later complete images are counted, but their pixels are released.
    std::optional<GifFrame> first_;
};

bool GifFileReader::read()
{
    std::uint8_t magic[6];
    if (!in_.read(magic, sizeof magic)) {
        gifMessage("error reading magic number\n");
        return false;
    }
    if (std::memcmp(magic, "GIF", 3) != 0) {
        gifMessage("not a GIF file\n");
        return false;
    }
    // A wrong version only warns; reading goes on.
    if (std::memcmp(magic + 3, "87a", 3) != 0 && std::memcmp(magic + 3, "89a", 3) != 0)
        gifMessage("bad version number, not '87a' or '89a', trying anyway\n");

    // Of the screen, only the global map matters here.
    const std::optional<GifScreenDescriptor> screen = GifScreenDescriptor::read(in_);
    if (!screen) {
        gifMessage("failed to read screen descriptor\n");
        return false;
    }
    if (screen->hasGlobalMap()) {
        const int size = screen->globalMapSize();
        if (!readColorMap(globalMap_, size)) {
            gifMessage("error reading global colormap\n");
            return false;
        }
        globalMapSize_ = size;
    }

    for (;;) {
        const int c = in_.byte();
        switch (c) {
        case -1:
            gifMessage("EOF / read error on image data\n");
            return false;
        // The trailer is the only successful end of the read.
        case ';':
            return true;
        case '!':
            if (!readExtension())
                return false;
            break;
        case ',':
            // An image that decoded no pixel reports Failed and the file goes on; only FileFailed
            // ends the read.
            if (readImage() == ImageOutcome::FileFailed)
                return false;
            break;
        default:
            gifMessage("bogus character 0x%02x\n", static_cast<unsigned>(c));
            return false;
        }
    }
}

bool GifFileReader::readColorMap(GifColorMap& map, int size)
{
    for (int i = 0; i < size; ++i) {
        if (!in_.read(map[static_cast<std::size_t>(i)].data(), 3)) {
            gifMessage("bad colormap\n");
            return false;
        }
    }
    return true;
}

bool GifFileReader::readExtension()
{
    const int label = in_.byte();
    if (label < 0) {
        gifMessage("EOF / read error on extension function code\n");
        return false;
    }
    SubBlockReader blocks(in_);
    switch (label) {
    case 0x01: // plain text: whatever graphic control preceded it was meant for the text
        pendingTransparent_ = -1;
        break;
    case 0xF9: { // graphic control
        std::uint8_t block[255] = {};
        // Only the first sub-block is examined. If it is empty or sets no transparency,
        // pendingTransparent_ keeps its earlier value.
        if (blocks.readBlock(block) > 0) {
            const GifGraphicControl control = GifGraphicControl::fromBlock(block);
            if (control.hasTransparency())
                pendingTransparent_ = control.transparentIndex;
        }
        break;
    }
    case 0xFE: // comment
    case 0xFF: // application
        break;
    // Any other label has its sub-blocks skipped and then ends the whole read as failed.
    default:
        blocks.skipRest();
        return false;
    }
    blocks.skipRest();
    return true;
}

ImageOutcome GifFileReader::readImage()
{
    const std::optional<GifImageDescriptor> descriptor = GifImageDescriptor::read(in_);
    if (!descriptor) {
        gifMessage("couldn't read left/top/width/height\n");
        return ImageOutcome::FileFailed;
    }
    GifFrame frame;
    frame.width = descriptor->width;
    frame.height = descriptor->height;
    frame.interlaced = descriptor->interlaced();
    frame.transparentIndex = pendingTransparent_;
    // A graphic control applies to one image only, so the value is consumed here.
    pendingTransparent_ = -1;

    // 256 is used with the default map, so every index passes the range check in decodePixels.
    int mapSize = 256;
    if (descriptor->hasLocalMap()) {
        mapSize = descriptor->localMapSize();
        if (!readColorMap(frame.colorMap, mapSize)) {
            gifMessage("error reading local colormap\n");
            return ImageOutcome::FileFailed;
        }
    } else if (globalMapSize_ > 0) {
        frame.colorMap = globalMap_;
        mapSize = globalMapSize_;
    } else {
        frame.colorMap = defaultGifColorMap();
    }

    const auto pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    // This limit is checked before any pixel storage is reserved.
    if (pixels > options_.maxPixels) {
        gifMessage("image of %d x %d pixels is too large\n", frame.width, frame.height);
        return ImageOutcome::FileFailed;
    }

    const int minCodeSize = in_.byte();
    if (minCodeSize < 0) {
        gifMessage("EOF / read error on image data\n");
        return ImageOutcome::FileFailed;
    }
    SubBlockReader blocks(in_);
    auto decoder = std::make_unique<LzwDecoder>(blocks, minCodeSize, options_.verbose);

    if (!decodePixels(frame, mapSize, *decoder)) {
        // When nothing was decoded, the storage is released and the remaining sub-blocks are
        // skipped, so the reader can carry on at the next block.
        if (frame.pixels.empty()) {
            drop(frame);
            blocks.skipRest();
            return ImageOutcome::Failed;
        }
        std::string text = "image reading error, recovery is off; ";
        if (complete_ > 0) {
            // With complete_ == 2 the message reads "image reading error, recovery is off; 2
            // complete images and partial data of a broken image".
            text += std::to_string(complete_) + " complete image" + (complete_ == 1 ? " " : "s ");
            text += "and ";
        }
        text += "partial data of a broken image\n";
        gifMessage("%s", text.c_str());
        drop(frame);
        return ImageOutcome::FileFailed;
    }

    // Decoding stops after width × height pixels, so the rest of the LZW data is consumed here to
    // learn whether it ended with the end code.
    decoder->skipToEnd();
    if (decoder->stop() != LzwDecoder::Stop::EndCode)
        gifMessage("missing EOD in data stream (common occurrence)\n");
    blocks.skipRest();

    ++complete_;
    // Pixels of later images are released at once, so only the first frame stays charged.
    if (first_)
        drop(frame);
    else
        first_ = std::move(frame);
    return ImageOutcome::Complete;
}

bool GifFileReader::decodePixels(GifFrame& frame, int mapSize, LzwDecoder& decoder)
{
    const auto total = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    auto& pixels = frame.pixels;
    while (pixels.size() < total) {
        if (pixels.size() == pixels.capacity()) {
            // Storage grows with the data actually decoded, never past the image's size.
            const std::size_t held = pixels.capacity();
            // Capacity goes 0, then 8192, then doubles, never past total; for total 10000 it goes
            // 8192, then 10000. The reservation comes before the decoder is asked for a value, so
            // a frame can hold capacity and still have no pixels.
            budget_.reserve(pixels, std::min(total, std::max<std::size_t>(held * 2, 8192)));
        }
        const int value = decoder.next();
        if (value < 0)
            return false;
        // mapSize is the real size of the local or global map, which may be below 256.
        if (value >= mapSize) {
            gifMessage("reference to undefined colormap entry\n");
            return false;
        }
        pixels.push_back(static_cast<std::uint8_t>(value));
        // Counts the occurrences of each palette index.
        ++frame.uses[static_cast<std::size_t>(value)];
    }
    return true;
}

void GifFileReader::drop(GifFrame& frame)
{
    budget_.release(frame.pixels);
}

std::optional<GifImage> readGifData(std::span<const std::uint8_t> data, const std::string& name,
                                    const GifReadOptions& options)
{
    MemoryBudget budget(options.memoryBudget);
    GifFileReader reader(data, options, budget);
    if (!reader.read())
        return std::nullopt;
    // More than one complete image is reported by name, and the file is then refused.
    if (reader.completeImages() > 1)
        gifMessage("Multiple Images in %s. Only single frame images are allowed\n", name.c_str());
    if (reader.completeImages() != 1)
        return std::nullopt;
    const GifFrame& frame = *reader.firstImage();
    if (frame.width == 0 || frame.height == 0) {
        gifMessage("empty image (width %d, height %d)\n", frame.width, frame.height);
        return std::nullopt;
    }
    // Charges the output rows, whose width is rounded up to a multiple of 4 (width 5 gives 8 bytes
    // a row), before buildGifImage runs; going over the budget throws.
    budget.charge(static_cast<std::size_t>((frame.width + 3) & ~3) * static_cast<std::size_t>(frame.height));
    return buildGifImage(frame);
}

} // namespace

std::optional<GifImage> readGifMemory(std::span<const std::uint8_t> data, const std::string& name,
                                      const GifReadOptions& options)
{
    try {
        return readGifData(data, name, options);
    } catch (const std::bad_alloc&) {
        // A failed allocation anywhere in the read prints the same message as the budget does and
        // is thrown as GifOutOfMemory.
        outOfMemory();
    }
}

std::optional<GifImage> readGif(const std::string& path, const GifReadOptions& options)
{
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = readFileBytes(path);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
    // No bytes from readFileBytes is reported as a file that cannot be opened.
    if (!bytes) {
        gifMessage("cannot open %s\n", path.c_str());
        return std::nullopt;
    }
    return readGifMemory(*bytes, path, options);
}

} // namespace graphics
