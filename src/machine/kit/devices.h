// The sound devices the kit offers: the host's outputs, best first, then "No Sound".
#pragma once

#include "machine/audio_output.h"

// The set-up screen has room for this many real outputs; a host offering more lists the best.
inline constexpr int maxListedOutputs = 12;

int deviceCount();
const char* deviceName(int device);
// The host output behind `device`; null for "No Sound".
AudioOutput* deviceOutput(int device);
