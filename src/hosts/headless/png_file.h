#pragma once

#include <string>

#include "formats/output_file.h"
#include "hosts/sharp_scale.h"

// Writes an RGB PNG into an opened output file (formats/output_file.h) and commits it; false
// with `file.error` set when it cannot be written.
bool writePng(OutputFile& file, const RgbImage& image);
// The same into a file opened here; false with "PATH: reason" in `error`.
bool writePng(const std::string& path, const RgbImage& image, std::string& error);
