// What musicInit opens: set by musicSetDefaults and the set-up screens.
#pragma once

#include <array>
#include <cstdint>

#include "machine/audio_output.h"

struct KitSettings {
    int device = 0;  // index in the device list (devices.h)
    AudioFormat format;
};

KitSettings& kitSettings();

// The choices the set-up screens offer, in the order they list them (the first is the default).
inline constexpr std::array<uint32_t, 6> mixingRates = {44100, 32000, 22050, 16000, 11025, 8000};

struct OutputMode {
    const char* name;
    uint8_t bits;
    uint8_t channels;
};
inline constexpr std::array<OutputMode, 4> outputModes = {{
    {"16-bit stereo", 16, 2},
    {"16-bit mono", 16, 1},
    {"8-bit stereo", 8, 2},
    {"8-bit mono", 8, 1},
}};
