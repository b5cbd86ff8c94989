/*
 * Little-endian byte appenders and patchers for building file images in a vector, plus a writer
 * that removes the output file whenever the write or the close fails.
 */
#include "formats/byte_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

void appendU8(std::vector<uint8_t>& bytes, uint8_t value) {
    bytes.push_back(value);
}

void appendU16(std::vector<uint8_t>& bytes, uint16_t value) {
    // Low byte first: 0x1234 is stored as 34 12.
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void appendU32(std::vector<uint8_t>& bytes, uint32_t value) {
    appendU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    appendU16(bytes, static_cast<uint16_t>(value >> 16));
}

void appendFixedText(std::vector<uint8_t>& bytes, std::string_view text, size_t fieldSize) {
    // The text must not be longer than fieldSize; the rest of the field is filled with zero bytes.
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), fieldSize - text.size(), 0);
}

void putU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void padToParagraph(std::vector<uint8_t>& bytes) {
    // Rounds the size up to a multiple of 16 with zero bytes: 17 becomes 32, and 32 stays 32.
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
}

void writeFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    }
    // errno is cleared first so that an older error is not reported as this write's cause.
    errno = 0;
    const bool complete = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!complete || !closed) {
        // A half-written picture or module would fail later in the show with a vaguer message.
        const int reason = writeError != 0 ? writeError : (errno != 0 ? errno : EIO);
        std::remove(path.c_str());
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(reason));
    }
}
