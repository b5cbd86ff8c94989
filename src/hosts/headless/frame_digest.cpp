/*
 * Turns each frame into one text line for headless runs, hashing the indexed picture and the DAC
 * palette separately with FNV-1a, so a change to either one shows in its own field.
 */
#include "hosts/headless/frame_digest.h"

#include <cstdio>

uint64_t fnv1a64(const uint8_t* bytes, size_t count) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string digestLine(uint32_t tick, const IndexedFrame& frame) {
    // Only the width x height shown indices are hashed, not the whole index buffer, so bytes
    // beyond the picture never change the digest.
    const uint64_t picture = fnv1a64(frame.indices.data(), size_t(frame.width) * frame.height);
    const uint64_t palette = fnv1a64(frame.dac.data(), frame.dac.size());
    char line[64];
    std::snprintf(line, sizeof line, "%u %02X %016llx %016llx\n", tick,
                  static_cast<unsigned>(frame.mode), static_cast<unsigned long long>(picture),
                  static_cast<unsigned long long>(palette));
    return line;
}
