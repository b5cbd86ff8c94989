/*
 * Encodes and decodes .vek pictures: encodeVek checks the size, pixel count and palette, then lays
 * out the header, palette and pixels, and decodeVek reverses this, checking the header's fields
 * against each other and against the bytes that are present. checkPalette serves both directions,
 * so a palette component above 63 is refused whether the picture is being written or read. The
 * writeVek overloads only encode and pass the bytes to writeFileBytes.
 */
#include "formats/vek.h"

#include <algorithm>
#include <stdexcept>

#include "formats/byte_output.h"
#include "formats/little_endian.h"

namespace {

// The pixel count is stored in a u16, so 65535 is the largest picture, even though width and
// height could multiply to far more: 320x240 = 76800 is refused.
constexpr uint32_t maxPixels = 0xFFFF;

void checkPalette(const Palette& palette) {
    if (std::any_of(palette.begin(), palette.end(), [](uint8_t c) { return c > 63; })) {
        throw std::invalid_argument("vek: palette components must be 0..63 (6-bit DAC values)");
    }
}

}  // namespace

std::vector<uint8_t> encodeVek(uint16_t width, uint16_t height, const Palette& palette,
                               std::span<const uint8_t> pixels) {
    // Widened to 32 bits before multiplying, because the two u16 values would otherwise be
    // multiplied as int, and 65535 x 65535 does not fit in an int.
    const uint32_t pixelCount = uint32_t{width} * height;
    if (pixelCount == 0 || pixelCount > maxPixels) {
        throw std::invalid_argument("vek: " + std::to_string(width) + "x" + std::to_string(height) +
                                    " does not fit: a picture holds 1..65535 pixels");
    }
    if (pixels.size() != pixelCount) {
        throw std::invalid_argument("vek: " + std::to_string(pixels.size()) + " pixels given for " +
                                    std::to_string(width) + "x" + std::to_string(height));
    }
    checkPalette(palette);
    std::vector<uint8_t> bytes;
    // vekPixelsOffset covers the 6 header bytes and the 768 palette bytes, so one allocation holds
    // the whole file.
    bytes.reserve(vekPixelsOffset + pixelCount);
    appendU16(bytes, width);
    appendU16(bytes, height);
    // The cast cannot truncate, because pixelCount was checked above to be at most 65535.
    appendU16(bytes, static_cast<uint16_t>(pixelCount));
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

void writeVek(const std::string& path, uint16_t width, uint16_t height, const Palette& palette,
              std::span<const uint8_t> pixels) {
    writeFileBytes(path, encodeVek(width, height, palette, pixels));
}

void writeVek(const std::string& path, const Picture& picture) {
    writeVek(path, picture.width, picture.height, picture.palette, picture.pixels);
}

// Reads without a bounds check, so the caller must supply at least vekHeaderSize bytes; decodeVek
// checks the full header-plus-palette length before calling it.
VekHeader parseVekHeader(const uint8_t* bytes) {
    return {readU16(bytes), readU16(bytes + 2), readU16(bytes + 4)};
}

Picture decodeVek(std::span<const uint8_t> bytes) {
    if (bytes.size() < vekPixelsOffset) {
        throw std::invalid_argument("vek: file too short for header and palette");
    }
    Picture picture;
    const VekHeader header = parseVekHeader(bytes.data());
    picture.width = header.width;
    picture.height = header.height;
    const uint16_t size = header.pixelCount;
    // The stored count must equal width x height, and a zero count (and so a zero width or height)
    // is refused, matching what encodeVek will not write.
    if (uint32_t{picture.width} * picture.height != size || size == 0) {
        throw std::invalid_argument("vek: pixel count " + std::to_string(size) + " is not " +
                                    std::to_string(picture.width) + "x" +
                                    std::to_string(picture.height));
    }
    // The subtraction cannot wrap, because the length was checked against vekPixelsOffset; bytes
    // after the pixels are ignored.
    if (bytes.size() - vekPixelsOffset < size) {
        throw std::invalid_argument("vek: file ends inside the pixels");
    }
    // The palette lies between the header and the pixels, from vekHeaderSize up to
    // vekPixelsOffset.
    std::copy_n(bytes.begin() + vekHeaderSize, picture.palette.size(), picture.palette.begin());
    checkPalette(picture.palette);
    picture.pixels.assign(bytes.begin() + vekPixelsOffset, bytes.begin() + vekPixelsOffset + size);
    return picture;
}
