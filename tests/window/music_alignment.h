// Lines a recording of what a sound card played up with the music as a headless run mixed it, frame
// for frame: the recording must hold the same frames in the same order, and may only fall behind
// (a gap of silence, a stopped process), never skip ahead.
//
// The same frames, give or take the last bit: the module library mixes a sample one step apart,
// now and then, depending on where the intervals it is asked for begin (a real-time run's begin
// where its sound set-up happened to end).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Two 16-bit stereo frames (left | right << 16) that are the same music.
bool sameMusic(uint32_t a, uint32_t b);

// A stretch where the recording and the reference are the same music, frame for frame.
struct AlignedSpan {
    int64_t recorded = 0;
    int64_t reference = 0;
    int64_t frames = 0;
};

// Exact silence in the recording that the music did not have: the music fell behind by `frames`.
struct SoundGap {
    int64_t recorded = 0;  // where the recording went silent
    int64_t frames = 0;
};

struct MusicAlignment {
    std::vector<AlignedSpan> spans;
    std::vector<SoundGap> gaps;
    // Where the music was silent already (faded out, between modules) and waited longer than the
    // reference did: nothing is heard to stop.
    std::vector<SoundGap> silentWaits;
    int64_t differing = 0;  // recorded frames skipped where the two differed while sounding
    int64_t unmatched = 0;  // recorded frames at the end that matched nothing

    // The frame of the reference heard at recorded frame `recorded`, when it was music.
    std::optional<int64_t> referenceAt(int64_t recorded) const;
};

// Frames are packed stereo (left | right << 16). Gaps shorter than `shortestGap` frames are not
// listed.
MusicAlignment alignMusic(std::span<const uint32_t> reference, std::span<const uint32_t> recorded,
                          int64_t shortestGap);
