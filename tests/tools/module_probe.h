// Reading written modules back through libopenmpt, as the show's music kit will.
#pragma once

#include <cstdint>
#include <libopenmpt/libopenmpt.hpp>
#include <string>
#include <vector>

openmpt::module loadModule(const std::vector<uint8_t>& bytes);
// Whatever libopenmpt says while it loads the module: its warnings.
std::string loadingMessages(const std::vector<uint8_t>& bytes);

// Plays on past the end of the song and reports whether playback came back to the first order
// at its first rows, which is what "the module loops" means to a listener.
bool loopsToStart(openmpt::module& module);

struct Loudness {
    double seconds = 0;
    double peak = 0;  // of either stereo side, full scale 1
    double longestQuietSeconds = 0;
};

// Plays the song once through in stereo at 44100 Hz with the kit's settings; "quiet" is 10 ms
// windows whose level stays below -60 dBFS.
Loudness measureLoudness(openmpt::module& module);
