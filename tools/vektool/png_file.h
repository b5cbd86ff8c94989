// PNG files in and out of the picture tool, as plain 8-bit RGBA in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // row-major, four bytes a pixel, alpha 255 = opaque
};

// Any PNG (palette, grey, 16-bit, interlaced) comes back as 8-bit RGBA. Throws
// std::runtime_error naming the path and libpng's or the system's reason; a path that is not a
// regular file is refused before it is read.
RgbaImage readPng(const std::string& path);

// Writes RGB, or RGBA when withAlpha is set and some pixel is not opaque, as an output file
// (formats/output_file.h). Throws std::runtime_error naming the path.
void writePng(const std::string& path, const RgbaImage& image, bool withAlpha);
