// A private X server (Xvfb) for the end-to-end test, and what a person does to a window in it:
// find it, focus it and type, resize it, look at it, close it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "hosts/sharp_scale.h"

class XServer {
public:
    // Starts Xvfb on the first free display number with one screen of `width` x `height`.
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    // DISPLAY for the programs that use this server.
    std::vector<std::string> environment() const { return {"DISPLAY=" + display_}; }

    // The id of the top-level window titled exactly `title`, once it is mapped.
    std::optional<std::string> findWindow(const std::string& title,
                                          std::chrono::milliseconds timeout) const;
    // Gives `window` the keyboard focus and presses each key (xdotool names: Return, Down, ...).
    bool pressKeys(const std::string& window, const std::vector<std::string>& keys) const;
    // Moves `window` to the screen's top left corner and gives it this size.
    bool resize(const std::string& window, int width, int height) const;
    // The window's contents as the screen shows them, 0xRRGGBB.
    std::optional<RgbImage> screenshot(const std::string& window) const;
    // What a window manager's close button does: WM_DELETE_WINDOW to the window.
    bool close(const std::string& window) const;
    // What another program can do to any window: destroy it, its owner unasked.
    bool destroy(const std::string& window) const;

private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

// An XWD file (as xwd writes it) of a 24- or 32-bit TrueColor window; nullopt for anything else.
std::optional<RgbImage> parseXwd(const std::string& bytes);

// Sends WM_DELETE_WINDOW to `window` on `display`.
bool sendWindowDelete(const std::string& display, unsigned long window);
// Destroys `window` on `display` from this connection.
bool destroyWindow(const std::string& display, unsigned long window);
