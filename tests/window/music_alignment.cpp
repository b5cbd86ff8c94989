#include "music_alignment.h"

#include <algorithm>
#include <cstdlib>

bool sameMusic(uint32_t a, uint32_t b) {
    const auto close = [](uint32_t x, uint32_t y) {
        return std::abs(int(int16_t(x & 0xFFFF)) - int(int16_t(y & 0xFFFF))) <= 1;
    };
    return close(a, b) && close(a >> 16, b >> 16);
}

namespace {

// A wait that begins after this many frames of silence the reference had too falls in silent
// music (50 ms).
constexpr int64_t silentMusic = 2205;

// Frames that must agree before a new stretch counts as found.
constexpr int64_t probe = 64;

int64_t firstSound(std::span<const uint32_t> frames, int64_t from) {
    for (int64_t i = from; i < static_cast<int64_t>(frames.size()); ++i) {
        if (frames[i] != 0) return i;
    }
    return static_cast<int64_t>(frames.size());
}

bool agree(std::span<const uint32_t> reference, int64_t at, std::span<const uint32_t> recorded,
           int64_t from, int64_t count) {
    if (at < 0 || from < 0 || at + count > static_cast<int64_t>(reference.size()) ||
        from + count > static_cast<int64_t>(recorded.size())) {
        return false;
    }
    return std::equal(recorded.begin() + from, recorded.begin() + from + count,
                      reference.begin() + at, sameMusic);
}

// Where the recording's frames from `from` on are found in the reference: at `likely` when nothing
// held the music up, earlier by the frames of silence a gap put in (down to `earliest`), or a
// frame or two either way where the two runs began a module a frame apart. The nearest wins.
std::optional<int64_t> locate(std::span<const uint32_t> reference,
                              std::span<const uint32_t> recorded, int64_t from, int64_t earliest,
                              int64_t likely) {
    constexpr int64_t slack = 8;
    for (int64_t distance = 0; likely - distance >= earliest - slack; ++distance) {
        if (distance <= slack && agree(reference, likely + distance, recorded, from, probe)) {
            return likely + distance;
        }
        if (agree(reference, likely - distance, recorded, from, probe)) return likely - distance;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int64_t> MusicAlignment::referenceAt(int64_t recorded) const {
    const auto after = std::upper_bound(
        spans.begin(), spans.end(), recorded,
        [](int64_t frame, const AlignedSpan& span) { return frame < span.recorded; });
    if (after == spans.begin()) return std::nullopt;
    const AlignedSpan& span = *(after - 1);
    if (recorded >= span.recorded + span.frames) return std::nullopt;
    return span.reference + (recorded - span.recorded);
}

MusicAlignment alignMusic(std::span<const uint32_t> reference, std::span<const uint32_t> recorded,
                          int64_t shortestGap) {
    // Where the music is not found again within this many frames, the recording has left it.
    constexpr int64_t longestMismatch = 44100;
    MusicAlignment alignment;
    const auto recordedEnd = static_cast<int64_t>(recorded.size());
    int64_t from = firstSound(recorded, 0);
    std::optional<int64_t> at = locate(reference, recorded, from, 0, firstSound(reference, 0));
    while (at) {
        // The stretch runs while the frames agree.
        int64_t length = 0;
        while (from + length < recordedEnd &&
               *at + length < static_cast<int64_t>(reference.size()) &&
               sameMusic(recorded[from + length], reference[*at + length])) {
            ++length;
        }
        alignment.spans.push_back({from, *at, length});
        const int64_t expected = *at + length;  // where the music would go on
        // Then the recording is silent, because the music was or because it waited (a gap), or
        // it plays the music a frame or two off; it goes on where it left off.
        const int64_t stopped = from + length;
        from = firstSound(recorded, stopped);
        if (from >= recordedEnd) break;  // silent to the end
        at.reset();
        for (int64_t tried = from; !at && tried < std::min(recordedEnd, from + longestMismatch);
             tried += probe) {
            at = locate(reference, recorded, tried, expected, expected + (tried - stopped));
            if (at) from = tried;
        }
        if (!at) {
            alignment.unmatched += std::max<int64_t>(0, recordedEnd - stopped - probe);
            break;
        }
        alignment.differing += from - firstSound(recorded, stopped);
        const int64_t delay = expected + (from - stopped) - *at;
        if (delay >= shortestGap) {
            int64_t silentBefore = 0;
            while (silentBefore < stopped && recorded[stopped - silentBefore - 1] == 0) {
                ++silentBefore;
            }
            (silentBefore >= silentMusic ? alignment.silentWaits : alignment.gaps)
                .push_back({stopped, delay});
        }
    }
    return alignment;
}
