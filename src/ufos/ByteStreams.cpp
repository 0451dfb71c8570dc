/*
 * Provides big-endian binary streams that keep a running checksum. InputStream and OutputStream
 * build chars, shorts, longs and length-prefixed strings on top of read and write. read and write
 * add each byte moved to checksum_ and pass the bytes to the readBytes or writeBytes of the file
 * and memory streams. Short reads and failed writes set failed_ instead of throwing; only
 * readExactly, and the readers built on it, throw.
 */
#include "ufos/ByteStreams.h"

#include "ufos/UfosException.h"

#include <algorithm>
#include <cstring>

namespace ufos {

namespace {
// Each byte is sign-extended before it is added, so 0xFF adds 0xFFFFFFFF, which subtracts 1 modulo
// 2^32.
std::uint32_t sumSigned(const void* buffer, size_t count)
{
    std::uint32_t sum = 0;
    const auto* p = static_cast<const std::int8_t*>(buffer);
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(p[i]));
    return sum;
}
} // namespace

// ---- InputStream ------------------------------------------------------------------------------

size_t InputStream::read(void* buffer, size_t count)
{
    size_t n = readBytes(buffer, count);
    // Only the n bytes actually read enter the checksum.
    checksum_ += sumSigned(buffer, n);
    return n;
}

void InputStream::readExactly(void* buffer, size_t count)
{
    if (read(buffer, count) != count)
        throw UfosException("Unexpected end of file");
}

std::int8_t InputStream::readChar()
{
    return static_cast<std::int8_t>(readUChar());
}

std::uint8_t InputStream::readUChar()
{
    std::uint8_t b = 0;
    readExactly(&b, 1);
    return b;
}

std::uint16_t InputStream::readUShort()
{
    std::uint8_t b[2] = {};
    readExactly(b, sizeof b);
    return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}

std::int16_t InputStream::readShort()
{
    return static_cast<std::int16_t>(readUShort());
}

std::uint32_t InputStream::readULong()
{
    std::uint8_t b[4] = {};
    readExactly(b, sizeof b);
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

std::int32_t InputStream::readLong()
{
    return static_cast<std::int32_t>(readULong());
}

std::string InputStream::readString()
{
    std::int8_t first = readChar();
    // A first byte of 0 to 127 is the length itself. A first byte of -1 (0xFF) means a 32-bit
    // length follows, so FF 00 00 01 00 gives 256. Any other negative first byte is rejected.
    std::int64_t length = first;
    if (first == -1)
        length = readLong();
    else if (first < 0)
        throw UfosException("Invalid string length in file");
    // The length is checked against the bytes left before the string is allocated, so a damaged
    // length fails here instead of allocating memory.
    if (length < 0 || static_cast<std::uint64_t>(length) > remaining())
        throw UfosException("Invalid string length in file");
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0)
        readExactly(text.data(), text.size());
    return text;
}

// ---- OutputStream -----------------------------------------------------------------------------

void OutputStream::write(const void* buffer, size_t count)
{
    writeBytes(buffer, count);
    checksum_ += sumSigned(buffer, count);
}

void OutputStream::writeUChar(std::uint8_t v)
{
    write(&v, 1);
}

void OutputStream::writeChar(std::int8_t v)
{
    writeUChar(static_cast<std::uint8_t>(v));
}

void OutputStream::writeUShort(std::uint16_t v)
{
    writeUChar(static_cast<std::uint8_t>(v >> 8));
    writeUChar(static_cast<std::uint8_t>(v & 0xFF));
}

void OutputStream::writeShort(std::int16_t v)
{
    writeUShort(static_cast<std::uint16_t>(v));
}

void OutputStream::writeULong(std::uint32_t v)
{
    writeUShort(static_cast<std::uint16_t>(v >> 16));
    writeUShort(static_cast<std::uint16_t>(v & 0xFFFF));
}

void OutputStream::writeLong(std::int32_t v)
{
    writeULong(static_cast<std::uint32_t>(v));
}

void OutputStream::writeString(std::string_view text)
{
    const size_t n = text.size();
    // Mirrors readString: text of up to 127 bytes takes one length byte, while longer text takes
    // 0xFF and four bytes, so 200 bytes are preceded by FF 00 00 00 C8.
    if (n <= 127) {
        writeUChar(static_cast<std::uint8_t>(n));
    } else {
        writeUChar(0xFF);
        writeULong(static_cast<std::uint32_t>(n));
    }
    if (n > 0)
        write(text.data(), n);
}

// ---- files --------------------------------------------------------------------------------------

FileInputStream::FileInputStream(const std::string& path) : file_(std::fopen(path.c_str(), "rb"))
{
    // The size comes from seeking to the end; a negative ftell counts as 0, and the file is then
    // rewound for reading.
    if (file_ && std::fseek(file_, 0, SEEK_END) == 0) {
        long size = std::ftell(file_);
        size_ = size > 0 ? static_cast<std::uint64_t>(size) : 0;
        std::fseek(file_, 0, SEEK_SET);
    }
}

FileInputStream::~FileInputStream()
{
    if (file_)
        std::fclose(file_);
}

bool FileInputStream::good() const
{
    // The buffer reads ahead, so the file's end-of-file flag can be set before the reader gets there:
    // the end counts once a read came short.
    return file_ && !failed_ && !std::ferror(file_);
}

std::uint64_t FileInputStream::remaining() const
{
    // position_ counts the bytes handed to the caller, not the bytes buffered, so this is what the
    // caller has yet to read.
    return position_ < size_ ? size_ - position_ : 0;
}

size_t FileInputStream::readBytes(void* buffer, size_t count)
{
    if (!file_)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    if (count <= buffered_ - next_) {
        std::memcpy(out, buffer_.get() + next_, count);
        next_ += count;
        position_ += count;
        return count;
    }
    size_t n = 0;
    while (n < count) {
        if (next_ == buffered_) {
            // When the buffer is drained and at least kBufferSize bytes are still wanted, one
            // fread fills the caller's memory directly and the loop ends; a short result is caught
            // as a failure below.
            if (count - n >= kBufferSize) {
                // A large read goes straight to the caller.
                const size_t direct = std::fread(out + n, 1, count - n, file_);
                n += direct;
                break;
            }
            if (!buffer_)
                buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize);
            buffered_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
            next_ = 0;
            // Zero bytes means end of file or an error, so the loop stops with fewer than count
            // bytes.
            if (buffered_ == 0)
                break;
        }
        const size_t take = std::min(count - n, buffered_ - next_);
        std::memcpy(out + n, buffer_.get() + next_, take);
        next_ += take;
        n += take;
    }
    position_ += n;
    if (n < count)
        failed_ = true;
    return n;
}

MemoryInputStream::MemoryInputStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

MemoryInputStream::MemoryInputStream(const std::uint8_t* data, size_t size) : bytes_(data, data + size) {}

size_t MemoryInputStream::readBytes(void* buffer, size_t count)
{
    // Reads at most the bytes left, so position_ stays within the data and the subtraction cannot
    // wrap.
    size_t n = std::min(count, bytes_.size() - position_);
    if (n > 0)
        std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    if (n < count)
        failed_ = true;
    return n;
}

// "w+b" creates or empties the file and opens it for both reading and writing.
FileOutputStream::FileOutputStream(const std::string& path) : file_(std::fopen(path.c_str(), "w+b")) {}

FileOutputStream::~FileOutputStream()
{
    close();
}

bool FileOutputStream::good() const
{
    return file_ && !failed_ && !std::ferror(file_);
}

std::uint64_t FileOutputStream::position() const
{
    if (!file_)
        return 0;
    long p = std::ftell(file_);
    return p > 0 ? static_cast<std::uint64_t>(p) : 0;
}

void FileOutputStream::seek(std::uint64_t position)
{
    if (file_ && std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0)
        failed_ = true;
}

bool FileOutputStream::close()
{
    if (!file_)
        return false;
    // An earlier failure or a failing fclose makes close report false; a second close finds file_
    // null and also returns false.
    bool ok = good();
    if (std::fclose(file_) != 0)
        ok = false;
    file_ = nullptr;
    if (!ok)
        failed_ = true;
    return ok;
}

void FileOutputStream::writeBytes(const void* buffer, size_t count)
{
    if (!file_ || std::fwrite(buffer, 1, count, file_) != count)
        failed_ = true;
}

void MemoryOutputStream::seek(std::uint64_t position)
{
    // Seeking past the end grows the data with zero bytes: seeking to 10 in 4 bytes adds six
    // zeros.
    position_ = static_cast<size_t>(position);
    if (position_ > bytes_.size())
        bytes_.resize(position_);
}

void MemoryOutputStream::writeBytes(const void* buffer, size_t count)
{
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    // Bytes before the end are overwritten and bytes past it are appended, so writing after a seek
    // back patches the data in place.
    for (size_t i = 0; i < count; ++i) {
        if (position_ < bytes_.size())
            bytes_[position_] = p[i];
        else
            bytes_.push_back(p[i]);
        ++position_;
    }
}

} // namespace ufos
