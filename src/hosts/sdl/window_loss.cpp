#include "hosts/sdl/window_loss.h"

#include <SDL_syswm.h>

#include <atomic>

namespace {

// Xlib's error handler is one per process and takes no user data: the watched window and what
// happened to it have to live here.
struct Watched {
    Display* display = nullptr;
    ::Window window = 0;
    XErrorHandler previous = nullptr;
    std::atomic<bool> lost{false};
};
Watched watched;

bool isLossError(unsigned char code) {
    return code == BadWindow || code == BadDrawable || code == BadMatch || code == BadPixmap ||
           code == BadGC;
}

// The first error about the watched window tells of its loss; once it is lost, every request
// that still referred to it or to what was drawn in it fails the same way.
int onXError(Display* display, XErrorEvent* error) {
    if (isLossError(error->error_code) && (error->resourceid == watched.window || watched.lost)) {
        watched.lost = true;
        return 0;
    }
    return watched.previous ? watched.previous(display, error) : 0;
}

}  // namespace

void WindowLossWatch::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watched.display = info.info.x11.display;
    watched.window = info.info.x11.window;
    watched.previous = XSetErrorHandler(onXError);
}

WindowLossWatch::~WindowLossWatch() {
    if (watched.display == nullptr) return;
    XSync(watched.display, False);
    XSetErrorHandler(watched.previous);
    watched.display = nullptr;
    watched.window = 0;
}

bool WindowLossWatch::lost() const {
    return watched.lost;
}
