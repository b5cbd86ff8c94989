// PNG pictures to the show's palette-indexed pictures and back.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/picture.h"
#include "formats/png.h"

enum class Dither : uint8_t { none, ordered, floydSteinberg };

struct EntryRange {
    int first = 0;
    int last = 255;

    bool contains(int entry) const { return entry >= first && entry <= last; }
};

struct ConversionOptions {
    // Entries the picture is drawn with. Pixels with alpha below 128 always become entry 0, and
    // entry 0 then draws nothing else: it is the see-through colour of sprites and textures.
    EntryRange drawWith;
    // A palette to start from (another picture's); its entries in fixedEntries keep their
    // colours, and its entries outside drawWith are carried over as they are.
    std::optional<Palette> basePalette;
    EntryRange fixedEntries;
    Dither dither = Dither::none;
};

// Throws std::invalid_argument when the picture cannot be a .vek (empty, wider or taller than
// 65535, more than 65535 pixels) or when drawWith leaves no entry to draw with.
Picture convertToPicture(const RgbaImage& image, const ConversionOptions& options);

// The picture in true colour, each 6-bit component widened with its top bits repeated below
// (63 is 255). With zeroTransparent, pixels of entry 0 come out fully transparent.
RgbaImage pictureToImage(const Picture& picture, bool zeroTransparent);

// 6-bit DAC component to 8 bits and back.
inline uint8_t widenComponent(uint8_t c6) {
    return static_cast<uint8_t>((c6 << 2) | (c6 >> 4));
}
// Rounds to the nearest of the 64 levels, so every widened level comes back as itself.
inline uint8_t narrowComponent(uint8_t c8) {
    return static_cast<uint8_t>((c8 * 63 + 127) / 255);
}
