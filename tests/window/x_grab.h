// Screenshots of a part of a window straight from the X server, with the moment they show: the
// real-time test compares them with the music heard at that moment, so a grab must be quick (no
// helper program) and its moment known to a millisecond or two.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "hosts/sharp_scale.h"

struct WindowGrab {
    RgbImage pixels;
    std::chrono::steady_clock::time_point at;  // halfway through the request
    std::chrono::nanoseconds took{0};
};

class XGrabber {
public:
    XGrabber(const std::string& display, const std::string& window);
    ~XGrabber();
    XGrabber(const XGrabber&) = delete;
    XGrabber& operator=(const XGrabber&) = delete;

    bool connected() const;
    // The rectangle at (x, y) of the window, 0xRRGGBB.
    std::optional<WindowGrab> grab(int x, int y, int width, int height);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};
