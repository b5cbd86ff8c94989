// The show played headless on virtual time with its music, keyed as the real-time test keys the
// window: what the window must show and the sound server must play, moment by moment.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/sharp_scale.h"

// One retrace: from `time` on, the frame latched here is shown, `tick` ticks into the show.
struct ShownFrame {
    Nanos time = 0;
    uint32_t tick = 0;
};

struct SceneStart {
    std::string name;
    Nanos time = 0;
};

struct SoundReference {
    int status = -1;
    std::string out;
    std::vector<uint32_t> music;  // 16-bit stereo frames as left | right << 16
    Nanos musicStart = 0;         // the moment of music[0]
    std::vector<ShownFrame> shown;
    std::vector<SceneStart> scenes;

    Nanos sceneStart(const std::string& name) const;
    // The last retrace at or before `time`.
    size_t shownAt(Nanos time) const;
};

// Plays the show from `dataDirectory` with the first sound output at 44100 Hz, 16-bit stereo.
SoundReference playSoundReference(const std::string& dataDirectory,
                                  const std::vector<ScriptedKey>& keys);

// The frames latched at the retraces `wanted` (indices into SoundReference::shown) of the same run,
// at their own size.
std::map<size_t, RgbImage> framesOfSoundReference(const std::string& dataDirectory,
                                                  const std::vector<ScriptedKey>& keys,
                                                  const std::set<size_t>& wanted);
