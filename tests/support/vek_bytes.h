// Builds .vek file images for tests: width, height, size, palette, pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The image is made at its final length in one allocation and filled in place: header, a palette
// of one level, the pixels. The pixel count is read once, so the copy is bounded by the same
// number the allocation was sized by.
inline std::vector<uint8_t> vekBytes(uint16_t width, uint16_t height, uint16_t size,
                                     uint8_t paletteLevel, const std::vector<uint8_t>& pixels) {
    constexpr size_t paletteEnd = 6 + 768;
    const size_t pixelCount = pixels.size();
    std::vector<uint8_t> bytes(paletteEnd + pixelCount, paletteLevel);
    for (size_t i = 0; i < 2; ++i) {
        bytes[i] = uint8_t(width >> (8 * i));
        bytes[2 + i] = uint8_t(height >> (8 * i));
        bytes[4 + i] = uint8_t(size >> (8 * i));
    }
    std::copy_n(pixels.data(), pixelCount, bytes.data() + paletteEnd);
    return bytes;
}
