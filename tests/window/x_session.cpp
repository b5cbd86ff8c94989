/*
 * Starts a private Xvfb and acts on windows in it by running xdotool and xwd with DISPLAY pointing
 * at that server; closing and destroying go through sendWindowDelete and destroyWindow instead.
 * The constructor learns the display number from a pipe that Xvfb writes once it is listening.
 * Only a non-empty display_ makes running() true, and every other method relies on that. parseXwd
 * turns the xwd dump into 0xRRGGBB pixels. The destructor asks Xvfb to stop with SIGTERM and waits
 * up to ten seconds.
 */
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>

namespace {

// Time limit for pressKeys, resize and screenshot; findWindow takes its limit from the caller.
constexpr std::chrono::seconds toolTimeout{20};

// Reads four bytes, most significant first, so 00 00 01 00 gives 256; the caller must make sure
// offset + 4 is within the string.
uint32_t bigEndian32(const std::string& bytes, size_t offset) {
    return uint32_t(uint8_t(bytes[offset])) << 24 | uint32_t(uint8_t(bytes[offset + 1])) << 16 |
           uint32_t(uint8_t(bytes[offset + 2])) << 8 | uint32_t(uint8_t(bytes[offset + 3]));
}

// The display number Xvfb writes to the descriptor given with -displayfd once it is listening.
std::string readDisplayNumber(int fd) {
    // Stops at a newline, at end of file or a read error, or after 20 s with no byte, and returns
    // whatever digits it has, possibly none.
    std::string number;
    pollfd readable{fd, POLLIN, 0};
    while (poll(&readable, 1, 20000) > 0) {
        char c;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    return number;
}

}  // namespace

XServer::XServer(int width, int height) {
    int pipeFds[2];
    // If the pipe cannot be made, server_ stays null and display_ stays empty, so running()
    // reports false.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    // For example 640x480 gives "640x480x24", one screen at depth 24.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // As a desktop runs its display server: ahead of the machine's ordinary work where it may be.
    std::vector<std::string> args{"Xvfb", "-displayfd", "3",   "-screen", "0",
                                  screen, "-nolisten",  "tcp", "-noreset"};
    // A negative nice value needs root, so the prefix is added only when running as root.
    if (geteuid() == 0) args.insert(args.begin(), {"nice", "-n", "-10"});
    server_ = std::make_unique<ChildProcess>(ChildOptions{
        args,
        {},
        {},
        {},
        {},
        pipeFds[1]});
    ::close(pipeFds[1]);
    // The parent's write end is closed just above, so if Xvfb exits without writing, the read sees
    // end of file and does not wait out the full poll timeout.
    const std::string number = server_->started() ? readDisplayNumber(pipeFds[0]) : "";
    ::close(pipeFds[0]);
    // Digits "1" become display ":1". If nothing was read, the object reports not running.
    if (!number.empty()) display_ = ":" + number;
}

// Asked to end, Xvfb removes its socket and lock file.
XServer::~XServer() {
    // Nothing was started if pipe2 failed.
    if (!server_) return;
    server_->signal(SIGTERM);
    server_->waitFor(std::chrono::seconds(10));
}

// The title is anchored with ^ and $ so that a longer title containing it does not match. --sync
// makes xdotool wait for the window until the timeout.
std::optional<std::string> XServer::findWindow(const std::string& title,
                                               std::chrono::milliseconds timeout) const {
    std::optional<std::string> found =
        runCommand({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"},
                   environment(), timeout);
    // Covers both a failed command and a search that printed nothing.
    if (!found || found->empty()) return std::nullopt;
    // Several windows may match; the id on the first output line is used.
    return found->substr(0, found->find('\n'));
}

bool XServer::pressKeys(const std::string& window, const std::vector<std::string>& keys) const {
    // --sync waits until the focus has moved before any key is sent, and keys go 50 ms apart.
    std::vector<std::string> args{"xdotool", "windowfocus", "--sync", window,
                                  "key",     "--delay",     "50"};
    args.insert(args.end(), keys.begin(), keys.end());
    return runCommand(args, environment(), toolTimeout).has_value();
}

bool XServer::resize(const std::string& window, int width, int height) const {
    // To the top left first, so the whole window stays on the screen and in the screenshots.
    return runCommand({"xdotool", "windowmove", "--sync", window, "0", "0", "windowsize", "--sync",
                       window, std::to_string(width), std::to_string(height)},
                      environment(), toolTimeout)
        .has_value();
}

std::optional<RgbImage> XServer::screenshot(const std::string& window) const {
    const std::optional<std::string> xwd =
        runCommand({"xwd", "-silent", "-id", window}, environment(), toolTimeout);
    if (!xwd) return std::nullopt;
    return parseXwd(*xwd);
}

bool XServer::close(const std::string& window) const {
    // Window ids are decimal strings, as xdotool prints them; text that does not parse becomes 0.
    return sendWindowDelete(display_, std::strtoul(window.c_str(), nullptr, 10));
}

bool XServer::destroy(const std::string& window) const {
    return destroyWindow(display_, std::strtoul(window.c_str(), nullptr, 10));
}

// An XWD dump starts with 25 big-endian 32-bit header fields, possibly followed by more header
// bytes up to headerSize, then ncolours 12-byte colour entries, then the pixel rows.
std::optional<RgbImage> parseXwd(const std::string& bytes) {
    constexpr size_t headerFields = 25;
    // 25 fields of 4 bytes each is 100 bytes.
    if (bytes.size() < headerFields * 4) return std::nullopt;
    const auto field = [&](size_t index) { return bigEndian32(bytes, index * 4); };
    const uint32_t headerSize = field(0);
    const uint32_t width = field(4);
    const uint32_t height = field(5);
    const uint32_t byteOrder = field(7);  // 0: least significant byte first
    const uint32_t bitsPerPixel = field(11);
    const uint32_t bytesPerLine = field(12);
    const uint32_t visualClass = field(13);
    const uint32_t colours = field(19);
    constexpr uint32_t trueColor = 4;
    constexpr uint32_t directColor = 5;  // what Xvfb gives an OpenGL window at depth 24
    // Field 1 is the file version. Fields 14 to 16 are the red, green and blue masks, and only
    // 32-bit pixels with 8 bits per channel are accepted.
    if (field(1) != 7 || (visualClass != trueColor && visualClass != directColor) ||
        bitsPerPixel != 32 || field(14) != 0xFF0000 || field(15) != 0x00FF00 ||
        field(16) != 0x0000FF) {
        return std::nullopt;
    }
    // For example, headerSize 100 with 256 colour entries puts the pixels at 100 + 3072 = 3172.
    const size_t pixelsAt = size_t(headerSize) + size_t(colours) * 12;
    // Every row must be present, and each must hold at least 4 bytes per pixel.
    if (bytes.size() < pixelsAt + size_t(bytesPerLine) * height || bytesPerLine < width * 4) {
        return std::nullopt;
    }

    // A DirectColor pixel indexes one colour map per channel; TrueColor is the value itself.
    std::array<std::array<uint8_t, 256>, 3> channelMaps;
    // The identity maps let TrueColor pixels pass through unchanged.
    for (auto& map : channelMaps) {
        for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i);
    }
    if (visualClass == directColor) {
        for (uint32_t entry = 0; entry < colours; ++entry) {
            const size_t at = size_t(headerSize) + size_t(entry) * 12;
            const uint32_t pixel = bigEndian32(bytes, at);
            for (int channel = 0; channel < 3; ++channel) {
                const uint8_t level =
                    static_cast<uint8_t>(bytes[at + 4 + 2 * channel]);  // high byte
                // Each entry's pixel carries its red index in bits 16-23, green in bits 8-15 and
                // blue in bits 0-7; pixel 0x00102030 sets red[0x10], green[0x20] and blue[0x30] to
                // the high bytes of its 16-bit levels.
                channelMaps[channel][pixel >> (16 - 8 * channel) & 0xFF] = level;
            }
        }
    }

    RgbImage image{int(width), int(height), std::vector<uint32_t>(size_t(width) * height)};
    for (uint32_t y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uint8_t*>(bytes.data() + pixelsAt + y * bytesPerLine);
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * 4;
            // With byteOrder 0 the bytes in memory run B, G, R, unused; otherwise they run unused,
            // R, G, B.
            const uint8_t red = byteOrder == 0 ? p[2] : p[1];
            const uint8_t green = byteOrder == 0 ? p[1] : p[2];
            const uint8_t blue = byteOrder == 0 ? p[0] : p[3];
            image.pixels[size_t(y) * width + x] = uint32_t(channelMaps[0][red]) << 16 |
                                                  uint32_t(channelMaps[1][green]) << 8 |
                                                  channelMaps[2][blue];
        }
    }
    return image;
}
