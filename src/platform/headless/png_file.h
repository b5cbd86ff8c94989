#pragma once

#include <string>

#include "platform/sharp_scale.h"

// Writes an RGB PNG; false (with a message in `error`) when the file cannot be written.
bool writePng(const std::string& path, const RgbImage& image, std::string& error);
