#include "show/pictures.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/vek.h"
#include "machine/files.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "show/failure.h"

namespace {

// Anything larger cannot be a picture of this show; refusing it keeps a damaged header from
// asking for gigabytes.
constexpr uint32_t maxPixelBlock = 16u << 20;

// Empty with errno set when a read fails or no block can be had. A file that ends early is no
// failure: what it lacks, header included, reads as zeros.
PixelBlock readPicture(std::FILE* file, uint16_t& width, uint16_t& height, Palette& palette,
                       PictureUse use) {
    uint8_t header[vekHeaderSize] = {};
    palette.fill(0);
    if (std::fread(header, 1, sizeof header, file) == sizeof header) {
        std::fread(palette.data(), 1, palette.size(), file);
    }
    if (std::ferror(file)) return {};
    const VekHeader fields = parseVekHeader(header);
    width = fields.width;
    height = fields.height;
    const uint16_t size = fields.pixelCount;

    // A placed picture is read by its width and height; a full-screen one only as its first
    // 64000 bytes, so its header's width and height ask for nothing.
    const uint32_t area = use == PictureUse::placed ? uint32_t{width} * height : 0;
    PixelBlock pixels;
    if (size != 0 && area <= maxPixelBlock) {
        pixels.size = std::max<uint32_t>(size, area);
        pixels.bytes = obtainBlock(pixels.size);
    }
    if (!pixels) {
        errno = ENOMEM;
        return {};
    }
    std::fread(pixels.bytes.get(), 1, size, file);
    if (std::ferror(file)) return {};
    return pixels;
}

}  // namespace

PixelBlock loadPicture(const char* name, uint16_t& width, uint16_t& height, Palette& palette,
                       PictureUse use) {
    std::FILE* file = openDataFile(name);
    if (file == nullptr) return {};
    PixelBlock pixels = readPicture(file, width, height, palette, use);
    const int error = errno;
    std::fclose(file);
    errno = error;
    return pixels;
}

PixelBlock loadShowPicture(const char* name, uint16_t& width, uint16_t& height, Palette& palette,
                           PictureUse use) {
    PixelBlock pixels = loadPicture(name, width, height, palette, use);
    if (!pixels) endWithError(errno);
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
