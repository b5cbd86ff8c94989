#include "music_alignment.h"

#include <gtest/gtest.h>

namespace {

// Music that jumps from frame to frame and never repeats within a minute, with a silent stretch
// at `silentAt`.
std::vector<uint32_t> music(size_t frames, size_t silentAt, size_t silentFrames) {
    std::vector<uint32_t> samples;
    for (size_t i = 0; i < frames; ++i) {
        const bool silent = i >= silentAt && i < silentAt + silentFrames;
        const uint32_t left = i * 7919 % 30011 + 1;
        const uint32_t right = i * 104729 % 29989 + 1;
        samples.push_back(silent ? 0 : left | right << 16);
    }
    return samples;
}

}  // namespace

// A recording that starts late, waits out a gap of 300 frames, has a frame mixed one step
// apart, starts a stretch one frame later than the reference, and waits longer in the music's
// own silence.
TEST(MusicAlignment, FindsTheGapsAndFollowsTheMusicThroughItsOwnSilenceAndSmallSlips) {
    const std::vector<uint32_t> reference = music(60000, 40000, 3000);
    std::vector<uint32_t> recorded;
    recorded.reserve(reference.size() + 2000);
    recorded.insert(recorded.end(), 500, 0);  // before the show started
    recorded.insert(recorded.end(), reference.begin(), reference.begin() + 10000);
    recorded.insert(recorded.end(), 300, 0);  // the gap
    recorded.insert(recorded.end(), reference.begin() + 10000, reference.begin() + 20000);
    recorded[12345] += 1;                               // one step apart
    recorded.insert(recorded.end(), reference[20000]);  // the next stretch comes a frame late
    recorded.insert(recorded.end(), reference.begin() + 20000, reference.begin() + 43000);
    recorded.insert(recorded.end(), 500, 0);  // waited in the music's silence
    recorded.insert(recorded.end(), reference.begin() + 43000, reference.end());

    const MusicAlignment alignment = alignMusic(reference, recorded, 220);
    ASSERT_EQ(alignment.gaps.size(), 1u);
    EXPECT_EQ(alignment.gaps[0].recorded, 10500);
    EXPECT_EQ(alignment.gaps[0].frames, 300);
    // The music's own silence lasted 500 frames longer in the recording: a wait in silence.
    ASSERT_EQ(alignment.silentWaits.size(), 1u);
    EXPECT_EQ(alignment.silentWaits[0].frames, 500);
    EXPECT_EQ(alignment.unmatched, 0);
    EXPECT_EQ(alignment.referenceAt(499), std::nullopt);
    EXPECT_EQ(alignment.referenceAt(500), 0);
    EXPECT_EQ(alignment.referenceAt(10500 + 300 + 5000), 15000);
    EXPECT_EQ(alignment.referenceAt(10500 + 300 + 10000 + 1 + 20000), 40000);
    EXPECT_EQ(alignment.referenceAt(10500 + 300 + 10000 + 1 + 23000 + 500 + 7000), 50000);
}

TEST(MusicAlignment, ARecordingThatLeavesTheMusicIsUnmatchedFromThere) {
    const std::vector<uint32_t> reference = music(60000, 60000, 0);
    std::vector<uint32_t> recorded;
    recorded.reserve(80000);
    recorded.insert(recorded.end(), reference.begin(), reference.begin() + 30000);
    for (uint32_t i = 0; i < 50000; ++i) recorded.push_back(0x00420042 + (i % 7));
    const MusicAlignment alignment = alignMusic(reference, recorded, 220);
    EXPECT_TRUE(alignment.gaps.empty());
    EXPECT_GT(alignment.unmatched, 40000);
}
