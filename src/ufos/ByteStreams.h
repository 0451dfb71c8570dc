// Byte streams under the object stream: files or memory, a running checksum, and the typed
// big-endian reads and writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ufos {

class InputStream {
public:
    virtual ~InputStream() = default;

    // Sum of every byte read so far, each taken as a signed 8-bit value.
    std::int32_t checksum() const { return static_cast<std::int32_t>(checksum_); }

    // Reads up to count bytes; answers how many were read.
    size_t read(void* buffer, size_t count);
    // True while the input is open and has met neither its end nor an error.
    virtual bool good() const = 0;
    // Bytes left before the end of the input.
    virtual std::uint64_t remaining() const = 0;

    // Typed reads; a read past the end throws UfosException.
    std::int8_t readChar();
    std::int16_t readShort();
    std::int32_t readLong();
    std::uint8_t readUChar();
    std::uint16_t readUShort();
    std::uint32_t readULong();
    // A length-prefixed string. Lengths that are invalid or larger than the input throw.
    std::string readString();

protected:
    virtual size_t readBytes(void* buffer, size_t count) = 0;

private:
    void readExactly(void* buffer, size_t count);
    std::uint32_t checksum_ = 0;
};

class OutputStream {
public:
    virtual ~OutputStream() = default;

    virtual bool good() const = 0;
    std::int32_t checksum() const { return static_cast<std::int32_t>(checksum_); }
    void write(const void* buffer, size_t count);

    // Position for patching a written value; seek never changes the checksum.
    virtual std::uint64_t position() const = 0;
    virtual void seek(std::uint64_t position) = 0;

    void writeString(std::string_view text);
    void writeChar(std::int8_t v);
    void writeShort(std::int16_t v);
    void writeLong(std::int32_t v);
    void writeUChar(std::uint8_t v);
    void writeUShort(std::uint16_t v);
    void writeULong(std::uint32_t v);

protected:
    virtual void writeBytes(const void* buffer, size_t count) = 0;

private:
    std::uint32_t checksum_ = 0;
};

class FileInputStream : public InputStream {
public:
    explicit FileInputStream(const std::string& path);
    ~FileInputStream() override;
    bool good() const override;
    std::uint64_t remaining() const override;

protected:
    size_t readBytes(void* buffer, size_t count) override;

private:
    // Reads are served from a buffer filled a block at a time, not by one library call per field.
    static constexpr size_t kBufferSize = size_t{64} * 1024;

    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0; // bytes handed out
    bool failed_ = false;
    std::unique_ptr<std::uint8_t[]> buffer_;
    size_t buffered_ = 0; // bytes in buffer_
    size_t next_ = 0;     // the next of them to hand out
};

class MemoryInputStream : public InputStream {
public:
    explicit MemoryInputStream(std::vector<std::uint8_t> bytes);
    MemoryInputStream(const std::uint8_t* data, size_t size);
    bool good() const override { return !failed_; }
    std::uint64_t remaining() const override { return bytes_.size() - position_; }

protected:
    size_t readBytes(void* buffer, size_t count) override;

private:
    std::vector<std::uint8_t> bytes_;
    size_t position_ = 0;
    bool failed_ = false;
};

// Creates or empties the file, opened for reading and writing.
class FileOutputStream : public OutputStream {
public:
    explicit FileOutputStream(const std::string& path);
    ~FileOutputStream() override;
    bool good() const override;
    std::uint64_t position() const override;
    void seek(std::uint64_t position) override;
    // Flushes and closes; answers whether every byte reached the file.
    bool close();

protected:
    void writeBytes(const void* buffer, size_t count) override;

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

class MemoryOutputStream : public OutputStream {
public:
    bool good() const override { return true; }
    std::uint64_t position() const override { return position_; }
    void seek(std::uint64_t position) override;
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

protected:
    void writeBytes(const void* buffer, size_t count) override;

private:
    std::vector<std::uint8_t> bytes_;
    size_t position_ = 0;
};

} // namespace ufos
