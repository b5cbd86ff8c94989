#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio_output.h"

// Writes 16-bit PCM as a RIFF WAVE file; false (with a message in `error`) on failure.
bool writeWav(const std::string& path, const AudioFormat& format, std::span<const int16_t> samples,
              std::string& error);
