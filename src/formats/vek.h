// The show's picture files (.vek): a 6-byte header (width, height, pixel count as u16), the
// 768-byte DAC palette, then the pixels row by row. Everything little-endian.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/picture.h"

inline constexpr size_t vekHeaderSize = 6;
inline constexpr size_t vekPixelsOffset = vekHeaderSize + 768;

struct VekHeader {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t pixelCount = 0;  // what the file says it holds; the show trusts it, decodeVek checks
};

// The first vekHeaderSize bytes of a file.
VekHeader parseVekHeader(const uint8_t* bytes);

// Throws std::invalid_argument when the picture cannot be stored: an empty or larger than
// 65535-pixel picture (the count field is 16 bits), a pixel count that is not width x height, or
// a palette component above 63.
std::vector<uint8_t> encodeVek(uint16_t width, uint16_t height, const Palette& palette,
                               std::span<const uint8_t> pixels);
void writeVek(const std::string& path, uint16_t width, uint16_t height, const Palette& palette,
              std::span<const uint8_t> pixels);
void writeVek(const std::string& path, const Picture& picture);

// Reads a picture back, checking every field against the bytes that are there; throws
// std::invalid_argument on a file that is short or whose fields disagree.
Picture decodeVek(std::span<const uint8_t> bytes);
