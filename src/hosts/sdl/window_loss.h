// A window destroyed from outside (by another X client, not closed through the window manager)
// would otherwise end the program on the X errors that follow, with the status of a failure. While
// a watch lives, those errors are taken as the window's loss, and the show ends as for a closed
// window.
#pragma once

#include <SDL_video.h>

class WindowLossWatch {
public:
    WindowLossWatch() = default;
    // Lets the display server answer what was sent to a lost window, then puts the previous error
    // handler back. Destroy the window first.
    ~WindowLossWatch();
    WindowLossWatch(const WindowLossWatch&) = delete;
    WindowLossWatch& operator=(const WindowLossWatch&) = delete;

    // Starts watching `window`: only an X11 window; elsewhere nothing can happen to it.
    void watch(SDL_Window* window);
    bool lost() const;
};
