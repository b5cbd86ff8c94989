/*
 * Builds little-endian byte images in a growing vector and writes a finished one out whole,
 * throwing on failure.
 */
#include "formats/byte_output.h"

#include <stdexcept>

#include "formats/output_file.h"

void appendU8(std::vector<uint8_t>& bytes, uint8_t value) {
    bytes.push_back(value);
}

void appendU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// The low half goes first: 0x12345678 appends 78 56 34 12.
void appendU32(std::vector<uint8_t>& bytes, uint32_t value) {
    appendU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    appendU16(bytes, static_cast<uint16_t>(value >> 16));
}

// fieldSize must be at least text.size(); the rest of the field is filled with NULs.
void appendFixedText(std::vector<uint8_t>& bytes, std::string_view text, size_t fieldSize) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), fieldSize - text.size(), 0);
}

// Overwrites two bytes already present; offset + 1 must be in range.
void putU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Rounds the size up to a multiple of 16: 33 bytes become 48, and 32 stay 32.
void padToParagraph(std::vector<uint8_t>& bytes) {
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
}

void writeFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::string error;
    if (!writeWholeOutput(path, bytes, error)) throw std::runtime_error("cannot write " + error);
}
