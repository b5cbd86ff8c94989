// Builds .vek file images for tests: width, height, size, palette, pixels.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> vekBytes(uint16_t width, uint16_t height, uint16_t size,
                                     uint8_t paletteLevel, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes = {uint8_t(width),       uint8_t(width >> 8), uint8_t(height),
                                  uint8_t(height >> 8), uint8_t(size),       uint8_t(size >> 8)};
    bytes.resize(6 + 768, paletteLevel);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}
