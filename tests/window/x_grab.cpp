// Xlib lives in this file alone: its Display would clash with the emulated VGA's.
#include "x_grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdlib>

struct XGrabber::Connection {
    ::Display* display = nullptr;
    ::Window window = 0;
    // A DirectColor window's pixels index a colour map per channel; TrueColor maps to itself.
    std::array<std::array<uint8_t, 256>, 3> channels{};
};

namespace {

// Channel levels for the window's visual: the identity, or its colour map's entries.
void readChannelMaps(::Display* display, ::Window window,
                     std::array<std::array<uint8_t, 256>, 3>& channels) {
    for (auto& map : channels) {
        for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i);
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) ||
        attributes.visual->c_class != DirectColor) {
        return;
    }
    std::array<XColor, 256> colours{};
    for (int i = 0; i < 256; ++i) {
        colours[i].pixel = static_cast<unsigned long>(i) * 0x010101;
        colours[i].flags = DoRed | DoGreen | DoBlue;
    }
    XQueryColors(display, attributes.colormap, colours.data(), 256);
    for (int i = 0; i < 256; ++i) {
        channels[0][i] = static_cast<uint8_t>(colours[i].red >> 8);
        channels[1][i] = static_cast<uint8_t>(colours[i].green >> 8);
        channels[2][i] = static_cast<uint8_t>(colours[i].blue >> 8);
    }
}

}  // namespace

XGrabber::XGrabber(const std::string& display, const std::string& window)
    : connection_(std::make_unique<Connection>()) {
    connection_->display = XOpenDisplay(display.c_str());
    if (connection_->display == nullptr) return;
    connection_->window = std::strtoul(window.c_str(), nullptr, 10);
    readChannelMaps(connection_->display, connection_->window, connection_->channels);
}

XGrabber::~XGrabber() {
    if (connection_->display != nullptr) XCloseDisplay(connection_->display);
}

bool XGrabber::connected() const {
    return connection_->display != nullptr;
}

std::optional<WindowGrab> XGrabber::grab(int x, int y, int width, int height) {
    if (!connected()) return std::nullopt;
    // Errors (a window gone) come back as a null image, not as the end of the program.
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    const auto before = std::chrono::steady_clock::now();
    XImage* image = XGetImage(connection_->display, connection_->window, x, y, width, height,
                              AllPlanes, ZPixmap);
    const auto after = std::chrono::steady_clock::now();
    XSetErrorHandler(previous);
    if (image == nullptr) return std::nullopt;
    WindowGrab grab{{width, height, std::vector<uint32_t>(size_t(width) * height)},
                    before + (after - before) / 2,
                    after - before};
    const auto& maps = connection_->channels;
    // A 32-bit image in this machine's byte order is read as words; anything else pixel by pixel.
    const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int row = 0; row < height; ++row) {
        const auto* line =
            reinterpret_cast<const uint32_t*>(image->data + row * image->bytes_per_line);
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = words ? line[column] : XGetPixel(image, column, row);
            grab.pixels.pixels[size_t(row) * width + column] =
                uint32_t(maps[0][pixel >> 16 & 0xFF]) << 16 |
                uint32_t(maps[1][pixel >> 8 & 0xFF]) << 8 | maps[2][pixel & 0xFF];
        }
    }
    XDestroyImage(image);
    return grab;
}
