#pragma once

#include <cstdint>
#include <string>

#include "hosts/scanout.h"

// FNV-1a 64 over bytes: a stable fingerprint of a frame's indices and palette.
uint64_t fnv1a64(const uint8_t* bytes, size_t count);

// One digest line: tick, video mode, hash of the indexed picture, hash of the palette shown.
std::string digestLine(uint32_t tick, const IndexedFrame& frame);
