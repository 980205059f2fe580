// Little-endian byte readers and writers for the game's binary files, and whole-file I/O.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a byte buffer front to back; every read is checked against the bytes present.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t remaining() const { return size_ - pos_; }
    size_t position() const { return pos_; }
    // Each returns false (and reads nothing) when the buffer holds too few bytes.
    bool u8(uint32_t& value);
    bool u16(uint16_t& value);
    bool u32(uint32_t& value);
    bool bytes(void* out, size_t count);

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Appends little-endian values to a byte vector.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint32_t value) { out_.push_back(static_cast<uint8_t>(value)); }
    void u16(uint16_t value);
    void u32(uint32_t value);
    void bytes(const void* data, size_t count);

private:
    std::vector<uint8_t>& out_;
};

// Reads a whole plain file; false (no message) when it cannot be opened or read, or when it
// is larger than `maxSize` bytes (no game file comes near the default).
bool readWholeFile(const std::string& path, std::vector<uint8_t>& data, size_t maxSize = 64u << 20);
// Writes `data` to `path` through writeFileReplacing (the file layer): a temporary file
// beside it, synced and renamed over the target only once completely written, so a failed
// write never damages an existing file. False (no message) when it cannot be written.
bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& data);
