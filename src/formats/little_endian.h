// Reading the little-endian fields of the DOS file formats; byte_output.h writes them.
#pragma once

#include <cstdint>

inline uint16_t readU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline uint32_t readU32(const uint8_t* bytes) {
    return readU16(bytes) | static_cast<uint32_t>(readU16(bytes + 2)) << 16;
}
