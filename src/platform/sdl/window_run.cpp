#include "platform/sdl/window_run.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "platform/machine.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/frame_handover.h"
#include "platform/sdl/key_handover.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/picture_geometry.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/sdl_host.h"

namespace {

constexpr int closedStatus = 0;
constexpr int interruptedStatus = 130;  // 128 + SIGINT, as a shell reports a Ctrl+C
constexpr int noWindowStatus = 1;

// Without a frame or an event the loop still looks round now and then; a signal that lands while
// it waits is seen within this time at the latest.
constexpr int idleWaitMs = 100;

struct SdlSession {
    ~SdlSession() { SDL_Quit(); }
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
std::unique_ptr<SdlAudioOutput> openSystemAudio() {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    return SdlAudioOutput::probe();
}

void toggleFullscreen(SDL_Window* window) {
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                            SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
}

// The window thread's side of a run.
struct WindowLoop {
    SDL_Window* window;
    Presenter& presenter;
    FrameHandover& frames;
    KeyHandover& keys;
    SdlHost& host;
    const std::atomic<bool>& flowEnded;
    std::atomic<bool>& wakePending;
    bool redrawNeeded = false;

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                // A closed window has asked first with its own status; this is a signal.
                host.requestQuit(interruptedStatus);
                break;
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

    void run() {
        while (!flowEnded) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, idleWaitMs)) {
                do {
                    handle(event);
                } while (SDL_PollEvent(&event));
            }
            wakePending = false;
            if (const IndexedFrame* frame = frames.takeNewest()) {
                presenter.show(*frame);
                redrawNeeded = false;
            } else if (redrawNeeded) {
                presenter.redraw();
                redrawNeeded = false;
            }
        }
    }
};

// The show's thread and the audio thread it opens take no SIGINT or SIGTERM: the window thread,
// which waits in SDL, gets them and turns them into SDL_QUIT at once.
std::thread startFlowThread(SdlHost& host, void (*mainFlow)(), int& status,
                            std::atomic<bool>& ended, const std::function<void()>& wake) {
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    std::thread thread([&host, mainFlow, &status, &ended, wake] {
        pthread_setname_np(pthread_self(), "show");
        status = runMainFlow(host, mainFlow);
        ended = true;
        wake();
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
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
    if (!initVideo()) {
        std::fprintf(stderr, "%s: no window can be opened here: %s\n", title, SDL_GetError());
        return noWindowStatus;
    }
    const SdlSession session;
    if (showsNothing(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "%s: no window can be opened here: no display\n", title);
        return noWindowStatus;
    }
    const WindowPtr window = createWindow(title);
    std::string error = window ? "" : SDL_GetError();
    const std::unique_ptr<Presenter> presenter =
        window ? Presenter::create(window.get(), error) : nullptr;
    if (!presenter) {
        std::fprintf(stderr, "%s: no window can be opened here: %s\n", title, error.c_str());
        return noWindowStatus;
    }
    presenter->redraw();
    // Keys are read as a PC keyboard sends them; no input method may swallow them.
    SDL_StopTextInput();

    const std::unique_ptr<SdlAudioOutput> audio = openSystemAudio();
    AudioOutput* const outputs[1] = {audio.get()};
    const std::span<AudioOutput* const> offered(outputs, audio ? 1 : 0);

    // The show thread wakes the window thread for a new frame; one wake-up in flight is enough.
    const Uint32 frameEvent = SDL_RegisterEvents(1);
    std::atomic<bool> wakePending{false};
    const std::function<void()> wake = [&wakePending, frameEvent] {
        if (wakePending.exchange(true)) return;
        SDL_Event event{};
        event.type = frameEvent;
        SDL_PushEvent(&event);
    };

    FrameHandover frames;
    KeyHandover keys;
    SdlHost host(frames, keys, offered, wake);
    std::atomic<bool> flowEnded{false};
    int status = 0;
    std::thread flow = startFlowThread(host, mainFlow, status, flowEnded, wake);
    WindowLoop{window.get(), *presenter, frames, keys, host, flowEnded, wakePending}.run();
    flow.join();
    return status;
}
