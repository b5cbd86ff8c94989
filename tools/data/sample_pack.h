// Turning synthesised sound into a tracker sample.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "formats/s3m_song.h"

// Tonal samples: a 64-frame cycle at this rate is middle C (C-4), so note names in the
// patterns sound as written. Longer cycles sound octaves lower.
inline constexpr uint32_t toneRate = 16744;
// Cymbals and hats need the extra top end.
inline constexpr uint32_t brightRate = 2 * toneRate;

// Normalises the peak to full scale and stores the frames as unsigned 8-bit; when loopBegin is
// given the loop runs from there to the last frame.
S3mSample packSample(std::string name, std::span<const float> frames, uint32_t c2Spd,
                     uint8_t volume, std::optional<uint32_t> loopBegin);
