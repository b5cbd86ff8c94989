// Writes songs as Scream Tracker 3.20 saves them, so that players switch on ST3's own playback
// behaviour for the file.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/s3m_song.h"

inline constexpr size_t s3mMaxFileSize = size_t{1} << 20;

// Throws std::invalid_argument, naming the field, for anything ST3 could not hold or play back:
// more than 99 samples, 100 patterns, 256 orders or 16 channels, a sample over 64000 frames or
// with a loop outside it, an out-of-range note, volume, command or speed, a cell in a channel
// that is not in use, or a file that would reach 1 MiB.
std::vector<uint8_t> encodeS3m(const S3mSong& song);
