/*
 * Lowers the kit's master volume one step every two ticks down to 0, stopping at the first error
 * code, and can reset it to full.
 */
#include "sequence/music_fades.h"

#include <cstdint>

#include "machine/kit/music.h"
#include "show/frame_clock.h"

int fadeOutMusic() {
    uint8_t volume = 0;
    if (int error = deviceGetMasterVolume(&volume)) return error;
    while (volume > 0) {
        --volume;
        if (int error = deviceSetMasterVolume(volume)) return error;
        waitNextFrame();
        waitNextFrame();
    }
    // Sets 0 even when the volume read was already 0.
    return deviceSetMasterVolume(0);
}

int restoreMusicVolume() {
    return deviceSetMasterVolume(64);
}
