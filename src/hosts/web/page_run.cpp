#include "hosts/web/page_run.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "hosts/realtime/frame_queue.h"
#include "hosts/realtime/key_handover.h"
#include "hosts/realtime/media_clock.h"
#include "hosts/realtime/realtime_host.h"
#include "hosts/sdl/audio_device.h"
#include "hosts/sdl/key_map.h"
#include "hosts/web/canvas_presenter.h"
#include "machine/machine.h"

namespace {

// JavaScript inside: clang-format would split its operators.
// clang-format off
// What the page learns of a run (web/index.html): each frame put on the canvas with its tick,
// each part of the show as it begins, a hold and whether it lasts.
EM_JS(void, tellFrameShown, (uint32_t tick), {
    if (Module['onFrame']) Module['onFrame'](tick >>> 0);
});
EM_JS(void, tellSceneStarted, (const char* name, uint32_t tick), {
    if (Module['onScene']) Module['onScene'](UTF8ToString(name), tick >>> 0);
});
EM_JS(void, tellHeld, (uint32_t tick), {
    Module['held'] = true;
    if (Module['onHold']) Module['onHold'](tick >>> 0);
});
EM_JS(int, stillHeld, (), { return Module['held'] ? 1 : 0; });
// clang-format on

// Without a frame due the page still looks at its events this often; a hold looks at the page.
constexpr Nanos longestNap = 50'000'000;
constexpr int holdCheckMs = 20;

// The emulated times of the latest ticks' frames: which tick a frame on the canvas belongs to.
class TickTimes {
public:
    void add(Nanos time, uint32_t tick) {
        entries_[next_] = {time, tick};
        next_ = (next_ + 1) % entries_.size();
    }
    // The newest tick whose frame is due at `time` (0 before the frame timer's first).
    uint32_t tickAt(Nanos time) const {
        uint32_t tick = 0;
        for (const Entry& entry : entries_) {
            if (entry.time <= time && entry.tick > tick) tick = entry.tick;
        }
        return tick;
    }

private:
    struct Entry {
        Nanos time = 0;
        uint32_t tick = 0;
    };
    // More than the show ever runs ahead of the canvas: 64 ticks are 0.9 s at 70 Hz.
    std::array<Entry, 64> entries_{};
    size_t next_ = 0;
};

// The real-time host as the page sees it: it also notes when each tick's frame was latched and
// tells the page which part of the show begins.
class PageHost final : public Host {
public:
    PageHost(RealtimeHost& host, TickTimes& ticks, const std::vector<uint32_t>& holdTicks)
        : host_(host), ticks_(ticks), holdTicks_(holdTicks) {}

    // The emulated time of the frame to hold at, once the show has latched it.
    std::optional<Nanos> holdTime() const { return holdTime_; }
    void held() {
        holdTime_.reset();
        ++nextHold_;
    }

    Nanos now() override { return host_.now(); }
    void sleepUntil(Nanos deadline) override { host_.sleepUntil(deadline); }
    void latchFrame(const Display& display, bool ticked, uint32_t ticks) override {
        host_.latchFrame(display, ticked, ticks);
        if (!ticked) return;
        ticks_.add(host_.now(), ticks);
        if (nextHold_ < holdTicks_.size() && holdTicks_[nextHold_] == ticks)
            holdTime_ = host_.now();
    }
    std::optional<int> pollInput(KeyBuffer& keys, uint32_t ticks) override {
        return host_.pollInput(keys, ticks);
    }
    std::time_t timeOfDay() override { return host_.timeOfDay(); }
    void writeOut(std::string_view text) override { host_.writeOut(text); }
    void writeErr(std::string_view text) override { host_.writeErr(text); }
    void sceneStarted(const char* name) override { tellSceneStarted(name, machine().timer.ticks); }
    std::span<AudioOutput* const> audioOutputs() override { return host_.audioOutputs(); }

private:
    RealtimeHost& host_;
    TickTimes& ticks_;
    const std::vector<uint32_t>& holdTicks_;
    size_t nextHold_ = 0;
    std::optional<Nanos> holdTime_;
};

// SDL for the keyboard and the sound: its window lives on a canvas of its own that the page
// keeps out of sight (SDL sizes its canvas as it likes); the picture has the page's canvas.
class SdlSession {
public:
    SdlSession() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
        window_ = SDL_CreateWindow("Frelkfest", 0, 0, 1, 1, 0);
        // Keys are read as a PC keyboard sends them; no text input may hold them back.
        SDL_StopTextInput();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) sound_ = SdlSoundDevice::probe();
    }
    ~SdlSession() {
        sound_.reset();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    SdlSoundDevice* sound() const { return sound_.get(); }

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlSoundDevice> sound_;
};

// The page's side of a run: its events, and each frame on the canvas when the clock reaches it.
struct PageLoop {
    FrameQueue& frames;
    KeyHandover& keys;
    MediaClock& clock;
    CanvasPresenter& presenter;
    const TickTimes& ticks;
    PageHost* host = nullptr;

    void takeEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type != SDL_KEYDOWN) continue;
            const SDL_Keysym& key = event.key.keysym;
            // The page switches to full screen itself (a browser allows that only while it
            // handles the key); the show never sees the switch.
            if (isFullscreenToggle(key.scancode, key.mod)) continue;
            if (std::optional<KeyPress> press = biosKeyPress(key.scancode, key.mod)) {
                keys.push(*press);
            }
        }
    }

    void present() {
        presenter.redrawIfResized();
        const Nanos due = clock.ahead(wallNow());
        if (host != nullptr && host->holdTime() && due >= *host->holdTime()) {
            if (const IndexedFrame* frame = frames.takeDue(*host->holdTime()))
                presenter.show(*frame);
            const uint32_t tick = ticks.tickAt(*host->holdTime());
            host->held();
            tellFrameShown(tick);
            tellHeld(tick);
            while (stillHeld()) emscripten_sleep(holdCheckMs);
            return;
        }
        if (const IndexedFrame* frame = frames.takeDue(due)) {
            presenter.show(*frame);
            tellFrameShown(ticks.tickAt(due));
        }
    }

    // Gives the thread to the browser until wall time `wall`, waking for each frame due before.
    void nap(Nanos wall) {
        for (;;) {
            takeEvents();
            present();
            const Nanos now = wallNow();
            if (now >= wall) return;
            Nanos until = std::min(wall, now + longestNap);
            if (const std::optional<Nanos> next = frames.nextDue()) {
                until = std::min(until, clock.wallTimeOf(*next, now));
            }
            emscripten_sleep(
                static_cast<unsigned>(std::max<Nanos>(1, (until - now + 999'999) / 1'000'000)));
        }
    }
};

}  // namespace

int runInPage(void (*mainFlow)(), const PageOptions& options) {
    const SdlSession sdl;
    FrameQueue frames;
    KeyHandover keys;
    MediaClock clock;
    CanvasPresenter presenter;
    TickTimes ticks;
    PageLoop loop{frames, keys, clock, presenter, ticks};
    RealtimeHost realtime(frames, keys, clock, sdl.sound(), nullptr,
                          [&loop](Nanos wall) { loop.nap(wall); });
    PageHost host(realtime, ticks, options.holdTicks);
    loop.host = &host;
    const int status = runMainFlow(host, mainFlow);
    // The last frames (the closing line in text mode) are still to be shown.
    while (const std::optional<Nanos> next = frames.nextDue()) {
        loop.nap(clock.wallTimeOf(*next, wallNow()));
    }
    return status;
}
