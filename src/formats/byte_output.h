// Little-endian byte assembly for the DOS file formats, and writing a finished file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

void appendU8(std::vector<uint8_t>& bytes, uint8_t value);
void appendU16(std::vector<uint8_t>& bytes, uint16_t value);
void appendU32(std::vector<uint8_t>& bytes, uint32_t value);
// Writes text into a fixed-size field, padding with NULs; the caller has checked that it fits.
void appendFixedText(std::vector<uint8_t>& bytes, std::string_view text, size_t fieldSize);
void putU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
// Pads with zeros to the next multiple of 16 (DOS paragraphs, the unit of parapointers).
void padToParagraph(std::vector<uint8_t>& bytes);

// Writes the whole file as an output file (formats/output_file.h): a failure leaves what was at
// the path as it was. Throws std::runtime_error naming the path and the system's reason.
void writeFileBytes(const std::string& path, std::span<const uint8_t> bytes);
