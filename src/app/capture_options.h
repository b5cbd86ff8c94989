// Command line of the headless capture runner.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/video_capture.h"
#include "hosts/headless/headless_host.h"

struct CaptureOptions {
    std::string dataDirectory = ".";
    std::string pngDirectory = ".";
    std::set<uint32_t> pngTicks;
    std::set<uint64_t> pngRetraces;
    std::string wavPath;
    std::string digestPath;
    std::string contactSheetPath;
    std::optional<VideoSettings> video;
    uint32_t fromTick = 1;  // the capture starts with the frame after this tick
    uint32_t toTick = 0;    // and the show stops after this one (0: plays to its end)
    uint32_t mixingRate = 44100;
    bool mono = false;
    bool quiet = false;
    bool customSetupKeys = false;
    std::vector<KeyPress> setupKeys;
    std::vector<ScriptedKey> sceneKeys;
    std::time_t timeOfDay = 820454400;  // 1 January 1996, 00:00 UTC: the same run every time
    bool help = false;
};

// Ticks and retraces past this lie beyond any run of the show: an hour of frames at 70 Hz, where
// the show lasts about four minutes.
inline constexpr uint64_t captureFrameLimit = 70 * 60 * 60;

// Retraces between two set-up keys: half a second, so each screen is shown and can be captured.
inline constexpr uint64_t setupKeyInterval = 35;

// Parses the arguments; nullopt with `error` set on a bad command line.
std::optional<CaptureOptions> parseCaptureOptions(const std::vector<std::string>& args,
                                                  std::string& error);
// Key names: Enter, Esc, Space, Up, Down, Left, Right, or one printable character.
std::optional<KeyPress> parseKeyName(const std::string& name);
// The set-up answers that choose the runner's output at the options' rate and channels.
std::vector<KeyPress> setupKeysFor(uint32_t mixingRate, bool mono);
// All scripted keys in delivery order.
std::vector<ScriptedKey> scriptKeys(const CaptureOptions& options);

extern const char* const captureUsage;
