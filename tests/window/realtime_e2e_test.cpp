// The real frelkfest played in real time as a person hears and sees it on a busy machine: in a
// real X server, through a real sound server whose output is recorded, with both processors kept
// busy, and with the show's process stopped for three seconds twice. The recording is lined up
// with the music a headless run mixed, and screenshots taken while it played are lined up with the
// frames that run showed at the music heard at that moment.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "child_process.h"
#include "formats/png.h"
#include "hosts/audio_timeline.h"
#include "music_alignment.h"
#include "show_reference.h"
#include "sound_reference.h"
#include "sound_server.h"
#include "x_grab.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* closingLine = "Frelkfest... Stick it in ya head\n";
constexpr uint32_t rate = SoundServer::rate;
constexpr int64_t shortestGap = rate / 200;  // 5 ms
constexpr auto stopLength = 3s;
// The part of the 1280x960 window the screenshots take: the middle, where every scene moves.
constexpr int grabX = 480, grabY = 360, grabWidth = 320, grabHeight = 240;

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string withoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0";
}

// Processes that keep every processor busy, each in a session of its own, as other work would.
class BusyProcessors {
public:
    explicit BusyProcessors(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            spinners_.push_back(std::make_unique<ChildProcess>(
                ChildOptions{.args = {"sh", "-c", "while :; do :; done"}, .newSession = true}));
        }
    }

private:
    std::vector<std::unique_ptr<ChildProcess>> spinners_;  // each stopped by its own id
};

// The music position heard now, found by locating the newest recorded frames in the reference.
class MusicFollower {
public:
    MusicFollower(const SoundReference& reference, SoundRecording& recording)
        : reference_(reference), recording_(recording) {}

    // Waits until the music heard has reached `time` on the show's clock; false on `timeout`.
    bool waitFor(Nanos time, std::chrono::seconds timeout) {
        const int64_t wanted = audioFramesAt(time - reference_.musicStart, rate);
        const Clock::time_point deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (heardNow() >= wanted) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    // The music goes forward, never faster than the recording: the newest frames are looked for
    // from where they were found last, over no more than what was recorded since. Modules repeat
    // themselves, so looking anywhere else could find the same frames at another place.
    int64_t heardNow() {
        constexpr int64_t probe = 64;
        const int64_t recorded = recording_.recordedFrames();
        const std::vector<uint32_t> newest = recording_.newest(probe);
        if (newest.size() < probe || newest.back() == 0) return heard_;
        const int64_t last = static_cast<int64_t>(reference_.music.size()) - probe;
        const int64_t from = std::max<int64_t>(heard_ - probe, 0);
        const int64_t to = heard_ == 0 ? last : std::min(last, heard_ + (recorded - recordedThen_));
        for (int64_t at = from; at <= to; ++at) {
            if (std::equal(newest.begin(), newest.end(), reference_.music.begin() + at,
                           sameMusic)) {
                recordedThen_ = recorded;
                return heard_ = at + probe;
            }
        }
        return heard_;
    }

    const SoundReference& reference_;
    SoundRecording& recording_;
    int64_t heard_ = 0;
    int64_t recordedThen_ = 0;
};

// Screenshots every half second while the show plays, on a thread of their own that, where it
// may, runs with real-time priority (below the sound server's): under load their moments must
// stay exact.
class Watcher {
public:
    Watcher(const std::string& display, const std::string& window)
        : grabber_(display, window), thread_([this] { watch(); }) {}
    ~Watcher() { stop(); }

    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    const std::vector<WindowGrab>& grabs() const { return grabs_; }
    size_t tried() const { return tried_; }

private:
    void watch() {
        sched_param priority{};
        priority.sched_priority = 2;
        pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &priority);
        Clock::time_point next = Clock::now();
        while (!stop_) {
            if (std::optional<WindowGrab> grab =
                    grabber_.grab(grabX, grabY, grabWidth, grabHeight)) {
                if (grab->took < 8ms) grabs_.push_back(std::move(*grab));
                ++tried_;
            }
            next += 500ms;
            std::this_thread::sleep_until(next);
        }
    }

    XGrabber grabber_;
    std::atomic<bool> stop_{false};
    std::vector<WindowGrab> grabs_;
    size_t tried_ = 0;
    std::thread thread_;
};

struct Stop {
    Clock::time_point stopped;
    Clock::time_point resumed;
};

// Stops the process for `stopLength`, as a person would with Ctrl+Z and fg.
Stop stopFor(ChildProcess& process) {
    Stop stop{Clock::now(), {}};
    process.signal(SIGSTOP);
    std::this_thread::sleep_for(stopLength);
    stop.resumed = Clock::now();
    process.signal(SIGCONT);
    return stop;
}

RgbImage grabbedPart(const RgbImage& frame) {
    RgbImage window{1280, 960, {}};
    scaleSharp(frame, window);
    RgbImage part{grabWidth, grabHeight, {}};
    for (int y = 0; y < grabHeight; ++y) {
        const auto row = window.pixels.begin() + (grabY + y) * 1280 + grabX;
        part.pixels.insert(part.pixels.end(), row, row + grabWidth);
    }
    return part;
}

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// A screenshot, the music heard when it was taken, and how many ticks ahead of that the frame it
// shows is (none when no frame near it looks like it).
struct PlacedGrab {
    const WindowGrab* grab = nullptr;
    Nanos musicTime = 0;
    uint32_t musicTick = 0;
    std::optional<int64_t> offset;
};

std::vector<PlacedGrab> placeGrabs(const std::vector<const WindowGrab*>& grabs,
                                   const SoundReference& reference,
                                   const std::vector<ScriptedKey>& keys,
                                   const SoundRecording& recording,
                                   const MusicAlignment& alignment) {
    constexpr size_t near = 6;                         // retraces either way to look among
    std::vector<std::pair<PlacedGrab, size_t>> heard;  // and the retrace shown at that music
    std::set<size_t> candidates;
    for (const WindowGrab* grab : grabs) {
        const std::optional<int64_t> frame = alignment.referenceAt(recording.frameAt(grab->at));
        if (!frame) continue;  // silence: no music to place it by
        const Nanos time = reference.musicStart + audioTimeOf(*frame, rate);
        const size_t retrace = reference.shownAt(time);
        heard.push_back({{grab, time, reference.shown[retrace].tick, std::nullopt}, retrace});
        for (size_t at = retrace > near ? retrace - near : 0;
             at <= std::min(retrace + near, reference.shown.size() - 1); ++at) {
            candidates.insert(at);
        }
    }
    std::map<size_t, RgbImage> parts;
    for (auto& [retrace, frame] : framesOfSoundReference(FRELK_DATA_DIR, keys, candidates)) {
        parts.emplace(retrace, grabbedPart(frame));
    }
    std::vector<PlacedGrab> placed;
    for (auto& [grab, retrace] : heard) {
        for (size_t at = retrace > near ? retrace - near : 0;
             at <= std::min(retrace + near, reference.shown.size() - 1); ++at) {
            if (parts.at(at).pixels != grab.grab->pixels.pixels) continue;
            const int64_t offset = int64_t(reference.shown[at].tick) - grab.musicTick;
            if (!grab.offset || std::abs(offset) < std::abs(*grab.offset)) grab.offset = offset;
        }
        placed.push_back(grab);
    }
    return placed;
}

}  // namespace

TEST(RealTimeShow, PictureAndMusicStayTogetherOnABusyMachineAndThroughStops) {
#ifdef FRELK_SANITIZED
    GTEST_SKIP() << "timing is measured in the optimised build; sanitizers slow the show and the "
                    "references too much to measure it";
#endif
    // The keys a person presses: Enter through the sound set-up, Space while the title is held
    // (it ends the rings at their first look) and while the abomination is held (the torus).
    const ShowReference plain = playReference(FRELK_DATA_DIR);
    ASSERT_EQ(plain.stills.size(), 4u);
    const StillPicture& title = plain.stills[1];
    // Without the rings the abomination comes sooner.
    const ShowReference noRings =
        playReference(FRELK_DATA_DIR, (title.firstTick + title.lastTick) / 2);
    ASSERT_EQ(noRings.stills.size(), 4u);
    const StillPicture& abomination = noRings.stills[2];
    const std::vector<ScriptedKey> keys{
        {0, 35, {scan::enter, 13}},
        {0, 55, {scan::enter, 13}},
        {0, 75, {scan::enter, 13}},
        {(title.firstTick + title.lastTick) / 2, 0, {scan::space, ' '}},
        {(abomination.firstTick + abomination.lastTick) / 2, 0, {scan::space, ' '}}};
    const SoundReference reference = playSoundReference(FRELK_DATA_DIR, keys);
    ASSERT_EQ(reference.status, 0);
    const Nanos warp = reference.sceneStart("warp");
    const Nanos floor = reference.sceneStart("floor");
    const Nanos credits = reference.sceneStart("credits");
    const Nanos closing = reference.sceneStart("closing");
    ASSERT_TRUE(warp > 0 && floor > warp && credits > floor && closing > credits);
    const auto timeOfTick = [&](uint32_t tick) {
        const auto found =
            std::find_if(reference.shown.begin(), reference.shown.end(),
                         [&](const ShownFrame& frame) { return frame.tick >= tick; });
        return found->time;
    };

    SoundServer sound;
    ASSERT_TRUE(sound.running()) << "PulseAudio did not start (scripts/setup.sh installs it)";
    XServer display(1600, 1200);
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    SoundRecording recording(sound);
    ASSERT_TRUE(recording.running());
    const BusyProcessors load(std::thread::hardware_concurrency() + 1);

    std::vector<std::string> environment{"DISPLAY=" + display.display(), "SDL_VIDEODRIVER=x11",
                                         "SDL_AUDIODRIVER=pulseaudio", withoutLeakCheck()};
    for (const std::string& variable : sound.environment()) environment.push_back(variable);
    const std::string prefix = std::string(FRELK_BINARY_DIR) + "/realtime";
    const Clock::time_point started = Clock::now();
    ChildProcess show(ChildOptions{.args = {FRELKFEST_PATH},
                                   .environment = environment,
                                   .directory = FRELK_DATA_DIR,
                                   .outputPath = prefix + ".out",
                                   .errorPath = prefix + ".err"});
    const std::optional<std::string> window = display.findWindow("Frelkfest", 30s);
    ASSERT_TRUE(window.has_value()) << readFile(prefix + ".err");
    Watcher watcher(display.display(), *window);
    ASSERT_TRUE(display.pressKeys(*window, {"Return", "Return", "Return"}));

    MusicFollower music(reference, recording);
    ASSERT_TRUE(music.waitFor(timeOfTick((title.firstTick + title.lastTick) / 2), 120s));
    ASSERT_TRUE(display.pressKeys(*window, {"space"}));
    ASSERT_TRUE(music.waitFor((warp + floor) / 2, 120s));
    std::vector<Stop> stops{stopFor(show)};
    ASSERT_TRUE(
        music.waitFor(timeOfTick((abomination.firstTick + abomination.lastTick) / 2), 120s));
    ASSERT_TRUE(display.pressKeys(*window, {"space"}));
    ASSERT_TRUE(music.waitFor((credits + closing) / 2, 240s));
    stops.push_back(stopFor(show));
    const std::optional<int> status = show.waitFor(120s);
    const Clock::duration ran = Clock::now() - started;
    watcher.stop();
    recording.stop();
    ASSERT_TRUE(status.has_value()) << "frelkfest did not end";
    EXPECT_EQ(*status, 0) << readFile(prefix + ".err");
    EXPECT_EQ(readFile(prefix + ".out"), closingLine);

    // The sound: every frame of the music, in order, silent only where the music is, apart from
    // the two stops (from the moment the process stops until a second after it goes on).
    const auto stopped = [&](Clock::time_point at) {
        return std::any_of(stops.begin(), stops.end(), [&](const Stop& stop) {
            return at >= stop.stopped && at <= stop.resumed + 1s;
        });
    };
    const MusicAlignment alignment = alignMusic(reference.music, recording.frames(), shortestGap);
    ASSERT_FALSE(alignment.spans.empty()) << "the recording holds none of the music";
    EXPECT_EQ(alignment.unmatched, 0) << "the recording leaves the music";
    int gaps = 0;
    for (const SoundGap& gap : alignment.gaps) {
        const bool inStop = stopped(recording.timeOf(gap.recorded));
        std::printf("%s: %.1f ms of silence at %.3f s of the recording\n",
                    inStop ? "stopped" : "gap", gap.frames * 1000.0 / rate,
                    double(gap.recorded) / rate);
        gaps += inStop ? 0 : 1;
    }
    EXPECT_EQ(gaps, 0) << "the sound dropped out";
    for (const SoundGap& wait : alignment.silentWaits) {
        std::printf("waited %.1f ms in silent music at %.3f s of the recording\n",
                    wait.frames * 1000.0 / rate, double(wait.recorded) / rate);
    }

    // The picture: each screenshot shows the frame shown at the music heard when it was taken,
    // give or take a tick.
    std::vector<const WindowGrab*> grabs;
    for (const WindowGrab& grab : watcher.grabs()) {
        if (!stopped(grab.at)) grabs.push_back(&grab);
    }
    const std::vector<PlacedGrab> placed = placeGrabs(grabs, reference, keys, recording, alignment);
    ASSERT_GT(placed.size(), 200u) << "too few screenshots while the music played";
    std::map<int64_t, int> offsets;
    std::vector<std::pair<Clock::time_point, uint32_t>> creditsTicks;
    int unplaced = 0;
    for (const PlacedGrab& grab : placed) {
        if (!grab.offset) {
            std::string ignored;
            writePng(prefix + "-unmatched-" + std::to_string(unplaced++) + ".png",
                     rgbaImage(grab.grab->pixels), false, ignored);
            continue;
        }
        ++offsets[*grab.offset];
        if (std::abs(*grab.offset) > 1) {
            std::printf("picture %+lld ticks from the music at %.3f s of the recording\n",
                        (long long)*grab.offset,
                        double(recording.frameAt(grab.grab->at)) / rate);
        }
        if (grab.musicTime > credits + 1'200'000'000 && grab.musicTime < closing) {
            creditsTicks.emplace_back(grab.grab->at, uint32_t(grab.musicTick + *grab.offset));
        }
    }
    std::printf("%zu screenshots during the music (%zu taken); picture ahead of the music by",
                placed.size(), watcher.tried());
    for (const auto& [offset, count] : offsets)
        std::printf(" %+lld ticks: %d;", (long long)offset, count);
    std::printf("\n");
    EXPECT_EQ(unplaced, 0) << "screenshots that show no frame near the music's";
    ASSERT_FALSE(offsets.empty());
    EXPECT_GE(offsets.begin()->first, -1);
    EXPECT_LE(offsets.rbegin()->first, 1);

    // The credits roll one row a frame at 59.94 Hz, on average over the roll, the stop aside.
    ASSERT_GT(creditsTicks.size(), 100u);
    const auto& [firstAt, firstTick] = creditsTicks.front();
    const auto& [lastAt, lastTick] = creditsTicks.back();
    const double rows = double(lastTick - firstTick) /
                        (seconds(lastAt - firstAt) - seconds(stops[1].resumed - stops[1].stopped));
    std::printf("credits: %.2f rows a second\n", rows);
    EXPECT_NEAR(rows, 25'175'000.0 / (800 * 525), 0.6);

    const rusage& usage = show.usage();
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("frelkfest used %.1f %% of one processor over %.0f s\n", 100 * cpu / seconds(ran),
                seconds(ran));
    RecordProperty("credits_rows_per_second", std::to_string(rows));
    RecordProperty("processor_share", std::to_string(cpu / seconds(ran)));
}
