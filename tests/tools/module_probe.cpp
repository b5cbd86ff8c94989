/*
 * Loads module bytes into libopenmpt and plays them into throwaway buffers to answer questions
 * about them: whether playback wraps back to the start, and how long and how loud one play-through
 * is. loadModule throws the load log away and loadingMessages returns it. The two probes set the
 * module's repeat count and position themselves, so the module is left wherever they stopped
 * playing.
 */
#include "module_probe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

openmpt::module loadModule(const std::vector<uint8_t>& bytes) {
    std::ostringstream log;
    return openmpt::module(bytes, log);
}

std::string loadingMessages(const std::vector<uint8_t>& bytes) {
    std::ostringstream messages;
    const openmpt::module module(bytes, messages);
    return messages.str();
}

bool loopsToStart(openmpt::module& module) {
    constexpr int32_t rate = 8000;
    constexpr size_t chunkFrames = 80;  // 10 ms
    module.set_repeat_count(-1);
    // Starts 1 s before the end and then reads up to 300 chunks of 80 frames at 8000 Hz, which is
    // 3 s of listening. A repeat count of -1 keeps playing past the end. If the first chunk
    // already plays order 0, the loop never runs and the result is false.
    module.set_position_seconds(module.get_duration_seconds() - 1.0);
    std::vector<float> mono(chunkFrames);
    if (module.read(rate, chunkFrames, mono.data()) == 0) return false;
    const int32_t endOrder = module.get_current_order();
    for (int chunk = 0; chunk < 300 && endOrder != 0; ++chunk) {
        if (module.read(rate, chunkFrames, mono.data()) == 0) return false;
        if (module.get_current_order() == 0) return module.get_current_row() < 4;
    }
    return false;
}

Loudness measureLoudness(openmpt::module& module) {
    constexpr int32_t rate = 44100;
    // 441 frames, which is 10 ms at 44100 Hz.
    constexpr size_t window = rate / 100;
    constexpr double quietRms = 0.001;
    module.ctl_set_integer("dither", 0);
    // A repeat count of 0 plays the song once, so read returns 0 at the end and the while loop
    // stops.
    module.set_repeat_count(0);
    std::vector<float> left(window);
    std::vector<float> right(window);
    Loudness loudness;
    size_t frames = 0;
    size_t quietRun = 0;
    size_t longestQuiet = 0;
    while (const size_t got = module.read(rate, window, left.data(), right.data())) {
        double energy = 0;
        for (size_t i = 0; i < got; ++i) {
            loudness.peak =
                std::max({loudness.peak, std::fabs(double{left[i]}), std::fabs(double{right[i]})});
            energy += double{left[i]} * left[i] + double{right[i]} * right[i];
        }
        // The RMS is taken over both sides, 2·got samples. 0.001 is -60 dBFS. A quiet window adds
        // its frames to the run and a louder one resets it, so 150 quiet windows in a row make
        // 66150 frames, or 1.5 s.
        quietRun =
            std::sqrt(energy / (2.0 * static_cast<double>(got))) < quietRms ? quietRun + got : 0;
        longestQuiet = std::max(longestQuiet, quietRun);
        frames += got;
    }
    loudness.seconds = static_cast<double>(frames) / rate;
    loudness.longestQuietSeconds = static_cast<double>(longestQuiet) / rate;
    return loudness;
}
