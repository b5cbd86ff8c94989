#include "hosts/sdl/window_run.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "machine/machine.h"
#include "hosts/sdl/audio_device.h"
#include "hosts/realtime/frame_queue.h"
#include "hosts/realtime/key_handover.h"
#include "hosts/sdl/key_map.h"
#include "hosts/realtime/media_clock.h"
#include "hosts/sdl/picture_geometry.h"
#include "hosts/sdl/presenter.h"
#include "hosts/realtime/realtime_host.h"
#include "hosts/sdl/window_loss.h"

namespace {

constexpr int closedStatus = 0;
constexpr int noWindowStatus = 2;
// A signal ends the show with 128 + its number, as a shell reports a process it ended.
constexpr int signalStatusBase = 128;
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Without a frame due or an event the loop still looks round now and then.
constexpr int idleWaitMs = 100;
// A present that took longer than this (a window being resized) is not a measure of the next.
constexpr Nanos longestPresent = 100'000'000;

struct SdlSession {
    // After a window was destroyed from outside, SDL's own teardown would read the display
    // server's answers to what it last sent that window with Xlib's default error handler back
    // in place, which ends the program with status 1. The process ends right after, so the
    // display connections are left for the system to close.
    bool displayLost = false;
    ~SdlSession() {
        if (!displayLost) SDL_Quit();
    }
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

WindowPtr createWindow(const char* title) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 640, 480};
    const PixelSize size = defaultWindowSize({usable.w, usable.h});
    return WindowPtr(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      size.width, size.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
}

// Keeps what libraries write to stderr off the terminal while it lives.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

// The system's sound output, when this machine can open one. On a machine without a sound card
// the audio libraries complain at length on stderr while SDL looks for one; the set-up then
// simply offers "No Sound", so none of that reaches the terminal.
std::unique_ptr<SdlSoundDevice> openSystemSound() {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    return SdlSoundDevice::probe();
}

void toggleFullscreen(SDL_Window* window) {
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                            SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
}

// The window thread's side of a run: events, and each frame presented when the media clock
// reaches it.
struct WindowLoop {
    SDL_Window* window;
    Presenter& presenter;
    FrameQueue& frames;
    KeyHandover& keys;
    MediaClock& clock;
    RealtimeHost& host;
    const WindowLossWatch& windowLoss;
    const std::atomic<bool>& flowEnded;
    std::atomic<bool>& wakePending;
    bool redrawNeeded = false;
    // How long a frame takes from the start of presenting it until it is on the screen, smoothed:
    // each frame is presented that much before it is due. On a busy machine, or where the display
    // server itself copies the picture, it is a frame or two.
    Nanos presentLatency = 0;

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) host.requestQuit(closedStatus);
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    redrawNeeded = true;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
                redrawNeeded = true;
                break;
            case SDL_KEYDOWN:
                pressKey(event.key);
                break;
            default:
                break;
        }
    }

    void pressKey(const SDL_KeyboardEvent& key) {
        const SDL_Scancode scancode = key.keysym.scancode;
        if (isFullscreenToggle(scancode, key.keysym.mod)) {
            if (!key.repeat) toggleFullscreen(window);
            return;
        }
        // Held keys repeat into the buffer, as the keyboard's typematic repeat does.
        if (std::optional<KeyPress> press = biosKeyPress(scancode, key.keysym.mod)) {
            keys.push(*press);
        }
    }

    // Milliseconds until the next waiting frame is due, or the idle wait.
    int waitMs() {
        const std::optional<Nanos> next = frames.nextDue();
        if (!next) return idleWaitMs;
        const Nanos wall = wallNow();
        const Nanos due = clock.wallTimeOf(*next, wall) - presentLatency - wall;
        return static_cast<int>(std::clamp<Nanos>((due + 999'999) / 1'000'000, 1, idleWaitMs));
    }

    // Runs until the show has ended and, unless it was asked to stop, its last frames are shown.
    // A frame presented late is seen late, so this thread asks for a higher priority than the
    // machine's other work, as a desktop's compositor has; where that is not allowed it runs as
    // it is (the show's lead covers the show thread, not this one).
    void run() {
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
        for (;;) {
            if (windowLoss.lost()) host.requestQuit(closedStatus);
            const bool ended = flowEnded;
            const Nanos wall = wallNow();
            if (const IndexedFrame* frame = frames.takeDue(clock.ahead(wall + presentLatency))) {
                presenter.show(*frame);
                const Nanos took = std::min(wallNow() - wall, longestPresent);
                presentLatency += (took - presentLatency) / 8;
                redrawNeeded = false;
            } else if (redrawNeeded) {
                presenter.redraw();
                redrawNeeded = false;
            }
            if (ended && (host.quitRequested() || !frames.nextDue())) return;
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, waitMs())) {
                do {
                    handle(event);
                } while (SDL_PollEvent(&event));
            }
            wakePending = false;
        }
    }
};

// Ctrl+C, SIGTERM and SIGHUP are taken by a thread of their own with sigwait, so nothing runs in
// a signal handler: every other thread (the show's, SDL's, the sound device's) has them blocked
// from the start.
class SignalWatch {
public:
    SignalWatch() {
        sigemptyset(&signals_);
        for (int signal : endingSignals) sigaddset(&signals_, signal);
        pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    }
    ~SignalWatch() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    void start(RealtimeHost& host, const std::function<void()>& wake) {
        thread_ = std::thread([this, &host, wake] {
            const timespec slice{0, 200'000'000};
            while (!stop_) {
                const int signal = sigtimedwait(&signals_, nullptr, &slice);
                if (signal > 0) {
                    host.requestQuit(signalStatusBase + signal);
                    wake();
                }
            }
        });
    }

private:
    sigset_t signals_;
    sigset_t previous_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::thread startFlowThread(RealtimeHost& host, void (*mainFlow)(), int& status,
                            std::atomic<bool>& ended, const std::function<void()>& wake) {
    return std::thread([&host, mainFlow, &status, &ended, wake] {
        pthread_setname_np(pthread_self(), "show");
        status = runMainFlow(host, mainFlow);
        ended = true;
        wake();
    });
}

// Said on the terminal once the window is up (when there is a terminal to say it on).
void announceWindow(const char* title) {
    if (!isatty(STDERR_FILENO)) return;
    std::fprintf(stderr,
                 "%s is playing in its window. In the sound set-up: Up, Down, Enter, Esc. "
                 "Any key ends a scene; Alt+Enter: full screen; close the window or Ctrl+C "
                 "to quit.\n",
                 title);
}

// With no display SDL falls back to drivers that draw into memory: the show would wait, unseen,
// for a key nobody can press.
bool showsNothing(const char* videoDriver) {
    return videoDriver == nullptr || std::strcmp(videoDriver, "offscreen") == 0 ||
           std::strcmp(videoDriver, "dummy") == 0 || std::strcmp(videoDriver, "evdev") == 0;
}

// SDL tries each kind of display in turn, and the libraries behind those that are not there say
// so on stderr; what matters is said below.
bool initVideo() {
    const QuietStderr quiet;
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

int runInWindow(const char* title, void (*mainFlow)()) {
    // Before SDL starts any thread, so that every thread it starts has them blocked too.
    SignalWatch signals;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!initVideo()) {
        std::fprintf(stderr, "%s: no window can be opened here: %s\n", title, SDL_GetError());
        return noWindowStatus;
    }
    SdlSession session;
    if (showsNothing(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "%s: no window can be opened here: no display\n", title);
        return noWindowStatus;
    }
    WindowLossWatch windowLoss;  // outlives the window: its last requests may still fail
    const WindowPtr window = createWindow(title);
    std::string error = window ? "" : SDL_GetError();
    const std::unique_ptr<Presenter> presenter =
        window ? Presenter::create(window.get(), error) : nullptr;
    if (!presenter) {
        std::fprintf(stderr, "%s: no window can be opened here: %s\n", title, error.c_str());
        return noWindowStatus;
    }
    windowLoss.watch(window.get());
    presenter->redraw();
    // Keys are read as a PC keyboard sends them; no input method may swallow them.
    SDL_StopTextInput();
    announceWindow(title);

    const std::unique_ptr<SdlSoundDevice> sound = openSystemSound();

    // The show thread wakes the window thread for a frame arriving in an empty queue; one
    // wake-up in flight is enough.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    std::atomic<bool> wakePending{false};
    const std::function<void()> wake = [&wakePending, wakeEvent] {
        if (wakePending.exchange(true)) return;
        SDL_Event event{};
        event.type = wakeEvent;
        SDL_PushEvent(&event);
    };

    FrameQueue frames;
    KeyHandover keys;
    MediaClock clock;
    RealtimeHost host(frames, keys, clock, sound.get(), wake);
    signals.start(host, wake);
    std::atomic<bool> flowEnded{false};
    int status = 0;
    std::thread flow = startFlowThread(host, mainFlow, status, flowEnded, wake);
    WindowLoop{window.get(), *presenter, frames,    keys,       clock,
               host,         windowLoss, flowEnded, wakePending}
        .run();
    flow.join();
    session.displayLost = windowLoss.lost();
    return status;
}
