// The whole show on a fresh headless machine from the files in the current directory, kept short
// by key presses: the scenes that a key ends each run a while and then get one, so every scene
// still loads its files and draws with them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sequence/sequence.h"
#include "support/flow_run.h"

inline const std::string closingLine = "Frelkfest... Stick it in ya head\n";

struct ShowEnd {
    int status = -1;
    std::string out;
    std::string err;
    uint32_t lastTick = 0;
    size_t blocksLeft = 0;
    uint32_t blockRequests = 0;
    bool soundLeftPlaying = false;  // the kit's output still pulled samples after the run
};

// The first key comes with this tick: the title is up by then, and the rings scene runs until it
// reads the key.
inline constexpr uint32_t firstKeyTick = 1500;
// Each later key comes this many ticks after the previous one was read: longer than the still
// picture "abom.vek" (409 ticks), so the torus too runs a while before its key, and the scroller
// rolls its first lines.
inline constexpr uint32_t keyGap = 450;

// With `sound` the set-up picks the runner's mixer (44.1 hz 16-bit stereo) and the music is mixed
// throughout; without it the set-up picks "No Sound". The n-th block request of the run fails
// when `failingBlock` is n.
inline ShowEnd playShow(bool sound, uint32_t failingBlock = 0) {
    const KeyPress enter{scan::enter, 13};
    const KeyPress down{scan::down, 0};
    HeadlessOptions options;
    const std::vector<KeyPress> setup =
        sound ? std::vector<KeyPress>{enter, enter, enter} : std::vector<KeyPress>{down, enter};
    for (size_t i = 0; i < setup.size(); ++i) options.keys.push_back({0, i + 1, setup[i]});
    options.keepAudio = sound;
    // Without ticks the show would wait forever; with them, this is far past any short run.
    options.stuckSeconds = 60;
    options.stopAfterTick = 20000;
    ShowEnd end;
    uint32_t lastKeyMoment = firstKeyTick - keyGap;
    options.onTickFrame = [&](const Display&, uint32_t tick) {
        end.lastTick = tick;
        KeyBuffer& keys = machine().keys;
        if (keys.count != 0) {
            lastKeyMoment = tick;
        } else if (tick >= lastKeyMoment + keyGap) {
            pushKey(keys, KeyPress{scan::space, ' '});
            lastKeyMoment = tick;
        }
    };

    const FlowEnd run = runFlow(
        [failingBlock] {
            failBlockRequest(failingBlock);
            runShow();
        },
        std::move(options));
    end.status = run.status;
    end.out = run.out;
    end.err = run.err;
    end.blocksLeft = run.blocksLeft;
    end.blockRequests = run.blockRequests;
    // A kit left open would go on mixing as time passes.
    HeadlessHost& host = *run.host;
    const size_t mixed = host.audio().size();
    host.sleepUntil(host.now() + 1'000'000'000);
    end.soundLeftPlaying = host.audio().size() != mixed;
    return end;
}

// The show's generated data, copied into the current directory.
inline void copyShowData() {
    for (const auto& entry : std::filesystem::directory_iterator(FRELK_DATA_DIR)) {
        std::filesystem::copy_file(entry.path(), entry.path().filename());
    }
}
