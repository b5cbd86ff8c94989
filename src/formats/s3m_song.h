// A Scream Tracker 3 song held in memory the way the tracker shows it: orders, 8-bit sample
// instruments and 64-row patterns of cells. encodeS3m turns it into a file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int s3mRows = 64;
// Sample channels only: ST3 has eight left (L1-L8) and eight right (R1-R8) PCM channels.
inline constexpr int s3mMaxChannels = 16;
inline constexpr size_t s3mMaxSamples = 99;
inline constexpr size_t s3mMaxPatterns = 100;
inline constexpr size_t s3mMaxOrders = 256;
inline constexpr size_t s3mMaxSampleFrames = 64000;
// Names are stored NUL-terminated in 28 bytes.
inline constexpr size_t s3mMaxNameLength = 27;

inline constexpr uint8_t s3mNoNote = 255;
inline constexpr uint8_t s3mNoteCut = 254;
inline constexpr uint8_t s3mNoVolume = 255;
inline constexpr uint8_t s3mMaxVolume = 64;
// The "+++" order entry: players skip it.
inline constexpr uint8_t s3mOrderSkip = 254;

// Note byte: octave in the high nibble, semitone (0 = C) in the low one; C-4 is middle C.
constexpr uint8_t s3mNote(int octave, int semitone) {
    return static_cast<uint8_t>((octave << 4) | semitone);
}
// Effect letters A..Z are stored as 1..26.
constexpr uint8_t s3mCommand(char letter) {
    return static_cast<uint8_t>(letter - 'A' + 1);
}

struct S3mCell {
    uint8_t note = s3mNoNote;
    uint8_t instrument = 0;  // 1-based; 0 = none
    uint8_t volume = s3mNoVolume;
    uint8_t command = 0;  // 0 = none, else s3mCommand
    uint8_t info = 0;
};

struct S3mPattern {
    std::array<std::array<S3mCell, s3mMaxChannels>, s3mRows> rows{};
};

struct S3mSample {
    std::string name;
    std::vector<uint8_t> data;  // unsigned 8-bit frames, 128 is silence
    bool loop = false;
    uint32_t loopBegin = 0;
    uint32_t loopEnd = 0;  // exclusive
    uint8_t volume = s3mMaxVolume;
    uint32_t c2Spd = 8363;  // playback rate of C-4
};

struct S3mSong {
    std::string name;
    uint8_t initialSpeed = 6;  // ticks a row
    uint8_t initialTempo = 125;
    uint8_t globalVolume = 64;
    uint8_t masterVolume = 48;  // 16..127; the file is always marked stereo
    // One entry a channel in use, 0 (left) .. 15 (right); its size is the channel count.
    std::vector<uint8_t> channelPans;
    std::vector<uint8_t> orders;  // pattern numbers or s3mOrderSkip; the end is implicit
    std::vector<S3mSample> samples;
    std::vector<S3mPattern> patterns;
};
