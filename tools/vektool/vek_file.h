// Reading .vek files from disk, and describing one's header for people.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "formats/picture.h"

// The whole file. Throws std::runtime_error naming the path and the system's reason, or when the
// path is not a regular file or one far larger than any picture; neither is read.
std::vector<uint8_t> readFileBytes(const std::string& path);

// Reads and checks a picture; throws std::runtime_error naming the path and what is wrong.
Picture readVekFile(const std::string& path);

// Width, height, size and what they imply, the file's length and the palette entries the pixels
// use, one fact a line. Fields that disagree with each other or with the file's length are said
// so; nothing outside the file is read.
std::string describeVek(std::span<const uint8_t> bytes);
