// The show played headless on virtual time, exactly as the end-to-end test plays it in the window
// (no sound output, so the set-up lists "No Sound" alone): the pictures the window must show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/display.h"
#include "hosts/sharp_scale.h"

// A picture held unchanged for a while: long enough to catch it in a real-time run.
struct StillPicture {
    RgbImage frame;  // at the mode's own resolution
    VideoMode mode = VideoMode::chunky320x200;
    uint32_t firstTick = 0;
    uint32_t lastTick = 0;
    uint64_t firstRetrace = 0;  // retraces since the start, set-up screens included
};

struct ShowReference {
    int status = -1;
    std::string out;
    RgbImage setupScreen;  // the sound card list, before Enter is pressed
    std::vector<StillPicture> stills;
};

// When Enter answers the set-up's one question, in retraces from the start.
inline constexpr uint64_t setupEnterRetrace = 35;
// Held for at least this many ticks (about three seconds) and not a single colour.
inline constexpr uint32_t stillTicks = 200;

// Plays the show from `dataDirectory`; with `spaceAtTick`, Space is pressed once the frame clock
// has reached that tick.
ShowReference playReference(const std::string& dataDirectory,
                            std::optional<uint32_t> spaceAtTick = std::nullopt);
