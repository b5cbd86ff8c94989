#include "show/pictures.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/machine.h"
#include "platform/vga.h"

namespace {

// Anything larger cannot be a picture of this show; refusing it keeps a damaged header from
// asking for gigabytes.
constexpr uint32_t maxPixelBlock = 16u << 20;

uint16_t readLittle16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

PixelBlock loadPicture(const char* name, uint16_t& width, uint16_t& height, Palette& palette) {
    std::FILE* file = openDataFile(name);
    if (file == nullptr) return {};

    // A file shorter than its header claims reads as zeros past its end, header included.
    uint8_t header[6] = {};
    palette.fill(0);
    const size_t got = std::fread(header, 1, sizeof header, file);
    if (got == sizeof header) std::fread(palette.data(), 1, palette.size(), file);
    width = readLittle16(header);
    height = readLittle16(header + 2);
    const uint16_t size = readLittle16(header + 4);

    PixelBlock pixels;
    const uint32_t area = uint32_t{width} * height;
    if (size != 0 && area <= maxPixelBlock) {
        pixels.size = std::max<uint32_t>(size, area);
        pixels.bytes = obtainBlock(pixels.size);
    }
    if (!pixels) {
        std::fclose(file);
        errno = ENOMEM;
        return {};
    }
    std::fread(pixels.bytes.get(), 1, size, file);
    std::fclose(file);
    return pixels;
}

PixelBlock loadShowPicture(const char* name, uint16_t& width, uint16_t& height, Palette& palette) {
    PixelBlock pixels = loadPicture(name, width, height, palette);
    if (!pixels) {
        writeStderr(std::string(": ") + std::strerror(errno) + "\n");
        exitProgram(255);
    }
    return pixels;
}

void blitPicture(int16_t x, int16_t y, uint16_t width, uint16_t height, const PixelBlock& pixels) {
    const int left = std::max<int>(x, 0);
    const int right = std::min<int>(x + width, screenWidth);
    const int top = std::max<int>(y, 0);
    const int bottom = std::min<int>(y + height, screenHeight);
    if (left >= right || top >= bottom) return;

    Screen& screen = screenMemory();
    for (int row = top; row < bottom; ++row) {
        const uint32_t from = uint32_t(row - y) * width + uint32_t(left - x);
        const uint32_t count =
            std::min<uint32_t>(right - left, pixels.size - std::min(from, pixels.size));
        std::memcpy(&screen[row * screenWidth + left], pixels.data() + from, count);
    }
}

void clearScreen() {
    screenMemory().fill(0);
}

void copyToScreen(const PixelBlock& pixels) {
    Screen& screen = screenMemory();
    const uint32_t count = std::min<uint32_t>(pixels.size, screenBytes);
    std::memcpy(screen.data(), pixels.data(), count);
    std::fill(screen.begin() + count, screen.end(), 0);
}
