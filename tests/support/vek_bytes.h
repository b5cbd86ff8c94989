// Builds .vek file images for tests: width, height, size, palette, pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The image is made at its final length in one allocation: header, a palette of one level, then
// the pixels copied in place.
inline std::vector<uint8_t> vekBytes(uint16_t width, uint16_t height, uint16_t size,
                                     uint8_t paletteLevel, const std::vector<uint8_t>& pixels) {
    constexpr size_t headerBytes = 6;
    constexpr size_t paletteEnd = headerBytes + 768;
    std::vector<uint8_t> bytes(paletteEnd + pixels.size(), paletteLevel);
    for (size_t i = 0; i < 2; ++i) {
        bytes[i] = uint8_t(width >> (8 * i));
        bytes[2 + i] = uint8_t(height >> (8 * i));
        bytes[4 + i] = uint8_t(size >> (8 * i));
    }
    std::copy(pixels.begin(), pixels.end(), bytes.begin() + paletteEnd);
    return bytes;
}
