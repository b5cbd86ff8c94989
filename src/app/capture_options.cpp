/*
 * Turns the capture runner's command line into CaptureOptions and builds the scripted key presses
 * for the headless run. parseCaptureOptions checks for help first, then walks the arguments:
 * parseNumber reads numbers, parseList reads tick lists and parseKeyName reads key names. It stops
 * at the first bad argument and leaves a message in `error`. After the loop it checks the video
 * settings as a whole and the order of --from and --to, then fills in the set-up keys. scriptKeys
 * turns those keys and the scene keys into one timed list.
 */
#include "app/capture_options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "machine/kit/settings.h"

namespace {

// Accepts only text that is wholly one number of type T: no leading space or plus, nothing after
// it, and no minus for unsigned types. Out-of-range text makes from_chars fail, so "12x", "-1" and
// "" all give nullopt.
template <typename T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// "5,10,20-40/5": single numbers, and ranges with an optional step. Each number is at most `limit`,
// which keeps the list to a size worth building; a step never wraps past the largest number.
template <typename T>
bool parseList(const std::string& text, T limit, std::set<T>& out, std::string& problem) {
    size_t begin = 0;
    // The `<=` lets the last item be parsed, including an empty one after a trailing comma. An
    // empty item fails parseNumber, so both "5," and "" are refused.
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(begin, end - begin);
        const size_t dash = item.find('-');
        const size_t slash = item.find('/');
        // Without a dash, the item is one number with step 1. With a dash, the text before it is
        // first, the text up to any slash is last, and the text after the slash is the step.
        std::optional<T> first, last, step = T{1};
        if (dash == std::string::npos) {
            first = last = parseNumber<T>(item);
        } else {
            first = parseNumber<T>(item.substr(0, dash));
            last = parseNumber<T>(item.substr(
                dash + 1, slash == std::string::npos ? std::string::npos : slash - dash - 1));
            if (slash != std::string::npos) step = parseNumber<T>(item.substr(slash + 1));
        }
        // A zero step or a range that runs backwards, such as 40-20, is refused with `problem`
        // left empty. Only last needs the limit check, since first is at most last.
        if (!first || !last || !step || *step == 0 || *last < *first) return false;
        if (*last > limit) {
            problem = std::to_string(*last) + " lies past any run of the show, which ends long " +
                      "before " + std::to_string(limit);
            return false;
        }
        // With 20-40/5 this inserts 20, 25, 30, 35 and 40. With 20-42/5 it stops at 40, because 42
        // - 40 < 5.
        for (T value = *first;; value += *step) {
            out.insert(value);
            if (*last - value < *step) break;
        }
        // After the last item, begin becomes size + 1 and the loop ends.
        begin = end + 1;
    }
    return true;
}

struct NamedKey {
    const char* name;
    KeyPress key;
};

// Every option that takes a value.
constexpr std::string_view valueOptions[] = {
    "--data",   "--png-at",        "--png-retrace", "--png-dir",      "--wav",
    "--digest", "--contact-sheet", "--video",       "--video-format", "--timing",
    "--height", "--from",          "--to",          "--rate",         "--setup-keys",
    "--key",    "--time-of-day"};

// Names are lower case because parseKeyName lowers its input before comparing. The arrow keys
// carry character 0.
constexpr NamedKey namedKeys[] = {
    {"enter", {scan::enter, 13}}, {"esc", {scan::escape, 27}}, {"space", {scan::space, ' '}},
    {"up", {scan::up, 0}},        {"down", {scan::down, 0}},   {"left", {scan::left, 0}},
    {"right", {scan::right, 0}},
};

}  // namespace

const char* const captureUsage =
    "Usage: frelkfest-capture [options]\n"
    "Plays the whole show headless on virtual time, as fast as the machine allows, and prints\n"
    "the show's own output. Exits with the show's status.\n"
    "\n"
    "  --data DIR          play the show's files from DIR (default: the current directory)\n"
    "  --png-at TICKS      PNG of the frame shown after each of these frame-clock ticks;\n"
    "                      a list such as 100,200,300-400/10\n"
    "  --png-retrace N     PNG of the frame shown at these retraces since start (counts the\n"
    "                      sound set-up screens too, which run before the frame clock)\n"
    "  --png-dir DIR       where PNGs go (default: current directory); each snapshot is written\n"
    "                      at native resolution and as an aspect-correct 4:3 picture\n"
    "  --wav FILE          the music as mixed, as a 16-bit WAV file\n"
    "  --digest FILE       one line per tick: tick, video mode, hash of the picture, hash of\n"
    "                      the palette\n"
    "  --contact-sheet F   one PNG with a frame from the middle of every part of the show\n"
    "  --video FILE        the whole show as one video file with its music, through ffmpeg;\n"
    "                      the container follows the name: .mkv, .mp4 or .mov for h264, .mkv\n"
    "                      for lossless\n"
    "  --video-format F    h264 (small: H.264 and AAC, the default) or lossless (FFV1 and FLAC)\n"
    "  --timing T          native (every displayed frame at its own time: 70.086 Hz in\n"
    "                      320x200 and text, 59.94 Hz in 640x480; the default) or 60 (a fixed\n"
    "                      60 frames a second)\n"
    "  --height N          height of the 4:3 video picture (default 960)\n"
    "  --from TICK         start the video with the frame after this tick (default 1)\n"
    "  --to TICK           stop the show after this tick\n"
    "  --rate HZ           mixing rate chosen in the sound set-up (default 44100)\n"
    "  --mono, --stereo    output mode chosen in the sound set-up (default stereo)\n"
    "  --setup-keys LIST   keys for the sound set-up screens instead, one every half second\n"
    "  --quiet             no progress line (it is shown only when standard error is a\n"
    "                      terminal)\n"
    "  --key TICK:KEY      a key press once the frame clock reaches TICK (repeatable)\n"
    "  --time-of-day SECS  the time of day the platform reports at start, in seconds since 1970\n"
    "                      (0 to 4294967295, default 820454400)\n"
    "  --help              this text\n"
    "Keys: Enter, Esc, Space, Up, Down, Left, Right, or a single character.\n"
    "Every output is checked before the show starts and written under a temporary name that\n"
    "is renamed when the file is complete: a failed or interrupted run leaves no partial\n"
    "file. Exit status: the show's own, 2 when an output fails, 128 + N when signal N\n"
    "(SIGINT, SIGTERM, SIGHUP) stops the run.\n"
    "Environment: FRELK_FFMPEG_STALL_SECONDS, how long ffmpeg may take no data and write\n"
    "nothing before the capture gives up (default 120).\n";

// Names match without regard to case, so "ENTER" works like "enter". Names are tried first;
// otherwise one printable ASCII character other than space becomes a press with scan code 0.
std::optional<KeyPress> parseKeyName(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const NamedKey& named : namedKeys) {
        if (lower == named.name) return named.key;
    }
    if (name.size() == 1 && name[0] > ' ' && name[0] < 127) {
        return KeyPress{0, static_cast<uint8_t>(name[0])};
    }
    return std::nullopt;
}

std::optional<CaptureOptions> parseCaptureOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
    CaptureOptions options;
    // Help wins wherever it is asked for, whatever else the command line holds.
    if (std::find_if(args.begin(), args.end(), [](const std::string& arg) {
            return arg == "--help" || arg == "-h";
        }) != args.end()) {
        options.help = true;
        return options;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // These three flags take no value. Between --mono and --stereo the later one wins, and
        // --quiet can only turn quiet on.
        if (arg == "--mono" || arg == "--stereo" || arg == "--quiet") {
            options.quiet |= arg == "--quiet";
            if (arg == "--mono" || arg == "--stereo") options.mono = arg == "--mono";
            continue;
        }
        // Text that starts with '-' is reported as an unknown option, anything else as an unknown
        // argument.
        if (std::find(std::begin(valueOptions), std::end(valueOptions), arg) ==
            std::end(valueOptions)) {
            error = (arg.rfind('-', 0) == 0 ? "unknown option: " : "unknown argument: ") + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, so "--wav --quiet"
        // writes the WAV to a file named --quiet.
        const std::string& value = args[++i];
        bool ok = true;
        std::string problem;
        if (arg == "--data") {
            options.dataDirectory = value;
        } else if (arg == "--png-at") {
            // uint32_t{...} fixes the type of the tick list. For retraces, T comes from
            // captureFrameLimit's own type.
            ok = parseList(value, uint32_t{captureFrameLimit}, options.pngTicks, problem);
        } else if (arg == "--png-retrace") {
            ok = parseList(value, captureFrameLimit, options.pngRetraces, problem);
        } else if (arg == "--png-dir") {
            options.pngDirectory = value;
        } else if (arg == "--wav") {
            options.wavPath = value;
        } else if (arg == "--digest") {
            options.digestPath = value;
        } else if (arg == "--contact-sheet") {
            options.contactSheetPath = value;
        } else if (arg == "--video") {
            // Any video option creates the video settings, so a --height without --video is caught
            // after the loop and not here.
            if (!options.video) options.video = VideoSettings{};
            options.video->path = value;
        } else if (arg == "--video-format" || arg == "--timing" || arg == "--height") {
            if (!options.video) options.video = VideoSettings{};
            VideoSettings& video = *options.video;
            if (arg == "--video-format") {
                ok = value == "h264" || value == "lossless";
                video.format = value == "lossless" ? VideoFormat::lossless : VideoFormat::h264;
            } else if (arg == "--timing") {
                ok = value == "native" || value == "60";
                video.timing = value == "60" ? VideoTiming::fixed60 : VideoTiming::native;
            } else {
                auto height = parseNumber<int>(value);
                ok = height && *height >= 100 && *height <= 4320;
                if (ok) video.height = *height;
            }
        } else if (arg == "--from" || arg == "--to") {
            // A --to of 0 is accepted; the order check after the loop skips a toTick of 0.
            auto tick = parseNumber<uint32_t>(value);
            ok = tick.has_value();
            if (ok) (arg == "--from" ? options.fromTick : options.toTick) = *tick;
        } else if (arg == "--rate") {
            auto rate = parseNumber<uint32_t>(value);
            // Only rates found in mixingRates pass, because setupKeysFor reaches a rate by its
            // position in that list.
            ok = rate &&
                 std::find(mixingRates.begin(), mixingRates.end(), *rate) != mixingRates.end();
            if (ok) options.mixingRate = *rate;
        } else if (arg == "--setup-keys") {
            // Each --setup-keys replaces any earlier list. An empty value leaves the list empty
            // with ok still true, while "enter,,down" fails on its empty item.
            options.customSetupKeys = true;
            options.setupKeys.clear();
            size_t begin = 0;
            while (ok && begin <= value.size() && !value.empty()) {
                size_t end = value.find(',', begin);
                if (end == std::string::npos) end = value.size();
                auto key = parseKeyName(value.substr(begin, end - begin));
                ok = key.has_value();
                if (ok) options.setupKeys.push_back(*key);
                begin = end + 1;
            }
        } else if (arg == "--key") {
            // With no colon, substr(0, npos) is the whole value and the key is missing, so "100"
            // alone fails.
            const size_t colon = value.find(':');
            auto tick = parseNumber<uint32_t>(value.substr(0, colon));
            auto key =
                colon == std::string::npos ? std::nullopt : parseKeyName(value.substr(colon + 1));
            ok = tick && key;
            if (ok) options.sceneKeys.push_back({*tick, 0, *key});
        } else if (arg == "--time-of-day") {
            // The platform adds the seconds of the run to it; the original's clock was 32-bit.
            auto seconds = parseNumber<uint32_t>(value);
            ok = seconds.has_value();
            if (ok) options.timeOfDay = static_cast<std::time_t>(*seconds);
            if (!ok) problem = "seconds since 1970, from 0 to 4294967295";
        }
        if (!ok) {
            error = "bad value for " + arg + ": " + value +
                    (problem.empty() ? "" : " (" + problem + ")");
            return std::nullopt;
        }
    }
    if (options.video && options.video->path.empty()) {
        error = "--video-format, --timing and --height need --video FILE";
        return std::nullopt;
    }
    if (options.video) {
        // `error` is set either way, so when the settings fit it is left empty.
        error = videoContainerProblem(*options.video);
        if (!error.empty()) return std::nullopt;
    }
    if (options.toTick != 0 && options.toTick < options.fromTick) {
        error = "--to must not come before --from";
        return std::nullopt;
    }
    // Derived after the loop, so --rate and --mono may appear anywhere on the line. Custom keys
    // are used as given, even when empty.
    if (!options.customSetupKeys)
        options.setupKeys = setupKeysFor(options.mixingRate, options.mono);
    return options;
}

// Enter picks the first sound card. Then one Down for each place the rate stands from the start of
// mixingRates, Enter, Down for mono only, and a last Enter. A rate at index 2 in stereo gives
// Enter, Down, Down, Enter, Enter. mixingRate must be in the list, or size() Downs are inserted.
std::vector<KeyPress> setupKeysFor(uint32_t mixingRate, bool mono) {
    const KeyPress enter = *parseKeyName("Enter");
    const KeyPress down = *parseKeyName("Down");
    // The runner's own output is the first sound card listed; then the rate, then the mode.
    std::vector<KeyPress> keys = {enter};
    const auto rate = std::find(mixingRates.begin(), mixingRates.end(), mixingRate);
    keys.insert(keys.end(), rate - mixingRates.begin(), down);
    keys.push_back(enter);
    if (mono) keys.push_back(down);  // 16-bit mono follows 16-bit stereo
    keys.push_back(enter);
    return keys;
}

std::vector<ScriptedKey> scriptKeys(const CaptureOptions& options) {
    std::vector<ScriptedKey> keys;
    // Each set-up key comes at tick 0, the i-th after (i + 1) intervals, so the first one already
    // waits one interval.
    for (size_t i = 0; i < options.setupKeys.size(); ++i) {
        keys.push_back({0, (i + 1) * setupKeyInterval, options.setupKeys[i]});
    }
    std::vector<ScriptedKey> scene = options.sceneKeys;
    // The stable sort orders by tick and keeps command-line order on equal ticks: --key 50:a --key
    // 50:b stays a, then b.
    std::stable_sort(scene.begin(), scene.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.tick < b.tick; });
    keys.insert(keys.end(), scene.begin(), scene.end());
    return keys;
}
