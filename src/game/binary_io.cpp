// Little-endian byte readers and writers for the game's binary files, and whole-file I/O.
#include "game/binary_io.h"

#include "app/base/file_access.h"

#include <cstdio>
#include <cstring>

bool ByteReader::u8(uint32_t& value) {
    if (remaining() < 1) return false;
    // The byte is zero-extended into the 32-bit value.
    value = data_[pos_++];
    return true;
}

bool ByteReader::u16(uint16_t& value) {
    if (remaining() < 2) return false;
    // Low byte first: bytes 0x34, 0x12 read as 0x1234.
    value = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
}

bool ByteReader::u32(uint32_t& value) {
    if (remaining() < 4) return false;
    // Each byte is widened before shifting so the top byte does not pass through a signed int:
    // bytes 01 00 00 80 give 0x80000001.
    value = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
            (static_cast<uint32_t>(data_[pos_ + 2]) << 16) | (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return true;
}

bool ByteReader::bytes(void* out, size_t count) {
    if (remaining() < count) return false;
    // A zero count always succeeds and copies nothing.
    if (count) std::memcpy(out, data_ + pos_, count);
    pos_ += count;
    return true;
}

void ByteWriter::u16(uint16_t value) {
    out_.push_back(static_cast<uint8_t>(value & 0xFF));
    out_.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::u32(uint32_t value) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

void ByteWriter::bytes(const void* data, size_t count) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + count);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& data, size_t maxSize) {
    data.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t chunk[65536];
    size_t got;
    bool ok = true;
    // Reading is done in 64 KiB chunks and stops as soon as the total passes maxSize; on failure
    // `data` keeps what was read.
    while (ok && (got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        data.insert(data.end(), chunk, chunk + got);
        ok = data.size() <= maxSize;
    }
    // ferror tells a read error apart from a normal end of file.
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& data) {
    return writeFileReplacing(path, data.data(), data.size());
}
