// What musicInit opens: set by musicSetDefaults and the set-up screens.
#pragma once

#include "platform/audio_output.h"

struct KitSettings {
    int device = 0;  // index in the device list (devices.h)
    AudioFormat format;
};

KitSettings& kitSettings();
