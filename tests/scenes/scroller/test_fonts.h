// Hand-made fonts for the scroller's tests, written by the font tool's own encoder, and a
// pixel-at-a-time reference for what a glyph row puts into a 640-pixel row.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "formats/dff.h"
#include "scenes/scroller/text_renderer.h"

using PixelRow = std::array<uint8_t, textRowBytes>;

// The credits font as the build generated it.
inline std::vector<uint8_t> generatedFont() {
    std::ifstream in(FRELK_DATA_DIR "/nf5.dff", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Pseudo-random ink on the covered rows of every plane, nothing beyond the width.
inline DffGlyph makeGlyph(uint8_t width, uint8_t firstRow, uint8_t lastRow, uint16_t planes,
                          uint32_t seed) {
    DffGlyph glyph{width, firstRow, lastRow, {}};
    const int bytesPerRow = dffBytesPerRow(width);
    const int rows = dffRowsCovered(glyph);
    for (int i = 0; i < planes * rows * bytesPerRow; ++i) {
        seed = seed * 1103515245u + 12345u;
        uint8_t bits = static_cast<uint8_t>(seed >> 16);
        const int used = width - (i % bytesPerRow) * 8;
        if (used < 8) bits &= static_cast<uint8_t>(0xFF00 >> used);
        glyph.bitmap.push_back(bits);
    }
    return glyph;
}

inline std::vector<uint8_t> fontFile(uint16_t firstCode, uint16_t planes,
                                     std::vector<DffGlyph> glyphs) {
    return encodeDff(DffFont{"test font", 32, firstCode, planes, std::move(glyphs)});
}

// Row `row` of plane `plane` of a glyph, as its bits.
inline const uint8_t* glyphBits(const DffGlyph& glyph, uint16_t plane, int row) {
    const int bytesPerRow = dffBytesPerRow(glyph.width);
    const int planeSize = dffRowsCovered(glyph) * bytesPerRow;
    return &glyph.bitmap[size_t(plane * planeSize + (row - glyph.firstRow) * bytesPerRow)];
}

// Pixel by pixel, dropping what falls outside 0..639.
inline void drawReference(PixelRow& out, int pen, const uint8_t* bits, int width) {
    for (int k = 0; k < width; ++k) {
        const int x = pen + k;
        if (x < 0 || x >= textRowBytes * 8) continue;
        if ((bits[k >> 3] >> (7 - (k & 7))) & 1) out[size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
    }
}
