// PNG pictures in and out, for the capture's snapshots and the tools alike: one reader, one
// writer, one way of reporting a failure (false, with the path and the reason).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/output_file.h"

struct RgbaImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;  // row-major, four bytes a pixel, alpha 255 = opaque
};

// Any PNG (palette, grey, 16-bit, interlaced) comes back as 8-bit RGBA. A path that is not a
// regular file is refused before it is read.
bool readPng(const std::string& path, RgbaImage& image, std::string& error);

// RGB, or RGBA when `withAlpha` is set and some pixel is not opaque, into an opened output file
// (formats/output_file.h), which is committed; false with `file.error` set, and nothing left at
// the path, when it cannot be written.
bool writePng(OutputFile& file, const RgbaImage& image, bool withAlpha);
// The same into a file opened here.
bool writePng(const std::string& path, const RgbaImage& image, bool withAlpha, std::string& error);
