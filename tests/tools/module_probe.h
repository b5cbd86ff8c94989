// Reading written modules back through libopenmpt, as the show's music kit will.
#pragma once

#include <cstdint>
#include <libopenmpt/libopenmpt.hpp>
#include <vector>

openmpt::module loadModule(const std::vector<uint8_t>& bytes);

// Plays on past the end of the song and reports whether playback came back to the first order
// at its first rows, which is what "the module loops" means to a listener.
bool loopsToStart(openmpt::module& module);
