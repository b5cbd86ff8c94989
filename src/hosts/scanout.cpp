#include "hosts/scanout.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "machine/text_font.h"

namespace {

constexpr int planarWidth = 640;
constexpr int planarHeight = 480;
constexpr int cellWidth = 9;
constexpr int cellHeight = 16;
constexpr int textWidth = textColumns * cellWidth;
constexpr int textHeight = textRows * cellHeight;

// Attribute mode control (10h) bits.
constexpr uint8_t lineGraphicsEnable = 0x04;
constexpr uint8_t blinkEnable = 0x08;
constexpr uint8_t paletteBits54Select = 0x80;

// Character blink and the cursor share one phase: on for 16 retraces, off for 16.
constexpr uint32_t blinkHalfPeriod = 16;

using ColourMap = std::array<uint8_t, 16>;

// The attribute controller's path from a 4-bit pixel to a DAC index, then the PEL mask, for all
// 16 pixel values at once: per-pixel work is then one table look-up.
ColourMap attributeColours(const Display& display) {
    ColourMap map{};
    for (int pixel = 0; pixel < 16; ++pixel) {
        uint8_t value = display.attributePalette[pixel & display.colourPlaneEnable & 0x0F] & 0x3F;
        if (display.attributeMode & paletteBits54Select) {
            value = static_cast<uint8_t>((value & 0x0F) | (display.colourSelect & 0x03) << 4);
        }
        value = static_cast<uint8_t>(value | (display.colourSelect & 0x0C) << 4);
        map[pixel] = value & display.pelMask;
    }
    return map;
}

// Eight pixels are handled at once as the eight bytes of a word, in memory order (pixel i is the
// word's i-th byte in memory whatever the host's byte order). Only byte-wise operations touch such
// a word: AND, OR, XOR, shifts of a 0/1 byte by at most 3 and multiplying 0/1 bytes by a byte
// value, none of which carries into the next byte.
using EightPixels = uint64_t;
constexpr EightPixels everyByte = 0x0101010101010101ull;

EightPixels loadPixels(const uint8_t* bytes) {
    EightPixels pixels;
    std::memcpy(&pixels, bytes, sizeof pixels);
    return pixels;
}

void storePixels(uint8_t* bytes, EightPixels pixels) {
    std::memcpy(bytes, &pixels, sizeof pixels);
}

// A display memory byte to its eight pixels, 0 or 1 each, bit 7 (the leftmost) first.
constexpr std::array<EightPixels, 256> bitSpread = [] {
    std::array<EightPixels, 256> table{};
    for (int value = 0; value < 256; ++value) {
        std::array<uint8_t, 8> pixels{};
        for (int pixel = 0; pixel < 8; ++pixel) {
            pixels[pixel] = static_cast<uint8_t>((value >> (7 - pixel)) & 1);
        }
        table[value] = std::bit_cast<EightPixels>(pixels);
    }
    return table;
}();

static_assert(screenBytes % sizeof(EightPixels) == 0);

void scanOutChunky(const Display& display, IndexedFrame& frame) {
    const EightPixels mask = display.pelMask * everyByte;
    for (size_t offset = 0; offset < display.chunky.size(); offset += sizeof(EightPixels)) {
        storePixels(frame.indices.data() + offset,
                    loadPixels(display.chunky.data() + offset) & mask);
    }
}

// The planar modes go two pixels at a time: a display memory byte of plane 0 spread so that byte j
// of the word holds pixel 2j in bit 0 and pixel 2j + 1 in bit 4. Plane k's spread, shifted left by
// k, fills bits k and k + 4, so the four planes OR together into four bytes, each the colours of a
// pixel pair, and one look-up in a table of 256 pairs maps both through the attribute controller.
constexpr std::array<uint32_t, 256> pairSpread = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t value = 0; value < 256; ++value) {
        for (uint32_t pair = 0; pair < 4; ++pair) {
            const uint32_t even = (value >> (7 - 2 * pair)) & 1;
            const uint32_t odd = (value >> (6 - 2 * pair)) & 1;
            table[value] |= (even | odd << 4) << (8 * pair);
        }
    }
    return table;
}();

using PixelPair = std::array<uint8_t, 2>;

std::array<PixelPair, 256> pairColours(const ColourMap& colours) {
    std::array<PixelPair, 256> pairs{};
    for (int pair = 0; pair < 256; ++pair) pairs[pair] = {colours[pair & 0x0F], colours[pair >> 4]};
    return pairs;
}

// Line compare splits the screen: lines up to and including it start at the latched start
// address, the lines after it restart at address 0. Addresses are 16 bits and wrap within the
// 64 KiB bank, which a scroller relies on when it runs past the end.
void scanOutPlanar(const Display& display, IndexedFrame& frame) {
    const std::array<PixelPair, 256> pairs = pairColours(attributeColours(display));
    const auto& planes = display.planes;
    uint8_t* out = frame.indices.data();
    for (int line = 0; line < planarHeight; ++line) {
        uint16_t address =
            line <= display.lineCompare
                ? static_cast<uint16_t>(display.latchedStartAddress + line * planarBytesPerLine)
                : static_cast<uint16_t>((line - display.lineCompare - 1) * planarBytesPerLine);
        for (int column = 0; column < planarBytesPerLine; ++column, ++address, out += 8) {
            const uint32_t colourPairs =
                pairSpread[planes[0][address]] | pairSpread[planes[1][address]] << 1 |
                pairSpread[planes[2][address]] << 2 | pairSpread[planes[3][address]] << 3;
            for (int pair = 0; pair < 4; ++pair) {
                std::memcpy(out + 2 * pair, pairs[(colourPairs >> (8 * pair)) & 0xFF].data(), 2);
            }
        }
    }
}

// A 9-pixel cell line: glyph bits in the first eight columns; the ninth repeats the eighth for the
// line-graphics codes C0h-DFh (so box drawing joins across cells) and is background otherwise.
void drawCellLine(uint8_t* out, uint8_t glyphBits, bool repeatNinth, uint8_t foreground,
                  uint8_t background) {
    storePixels(out, (background * everyByte) ^ (bitSpread[glyphBits] * (foreground ^ background)));
    out[8] = repeatNinth && (glyphBits & 1) ? foreground : background;
}

void scanOutText(const Display& display, IndexedFrame& frame) {
    const ColourMap colours = attributeColours(display);
    const auto& font = textFont();
    const bool blinkOn = (display.retraces / blinkHalfPeriod) % 2 == 0;
    const bool blinkEnabled = display.attributeMode & blinkEnable;
    const bool lineGraphics = display.attributeMode & lineGraphicsEnable;
    const bool cursorShown = display.cursorVisible && blinkOn && display.cursorRow < textRows &&
                             display.cursorColumn < textColumns;
    uint8_t* out = frame.indices.data();
    for (int row = 0; row < textRows; ++row) {
        const uint8_t* cells = display.text.data() + row * textColumns * 2;
        for (int scanLine = 0; scanLine < cellHeight; ++scanLine) {
            const bool cursorLine = cursorShown && row == display.cursorRow &&
                                    scanLine >= display.cursorStart &&
                                    scanLine <= display.cursorEnd;
            for (int column = 0; column < textColumns; ++column, out += cellWidth) {
                const uint8_t character = cells[column * 2];
                const uint8_t attribute = cells[column * 2 + 1];
                const uint8_t foreground = colours[attribute & 0x0F];
                // With blink enabled, bit 7 is blink and the background has only eight colours.
                const uint8_t background = colours[(attribute >> 4) & (blinkEnabled ? 0x07 : 0x0F)];
                if (cursorLine && column == display.cursorColumn) {
                    std::fill_n(out, cellWidth, foreground);
                    continue;
                }
                const bool hidden = blinkEnabled && (attribute & 0x80) && !blinkOn;
                const uint8_t glyphBits = hidden ? 0 : font[character * cellHeight + scanLine];
                drawCellLine(out, glyphBits, lineGraphics && character >= 0xC0 && character <= 0xDF,
                             foreground, background);
            }
        }
    }
}

}  // namespace

void scanOut(const Display& display, IndexedFrame& frame) {
    frame.mode = display.mode;
    frame.dac = display.dac;
    switch (display.mode) {
        case VideoMode::chunky320x200:
            frame.width = screenWidth;
            frame.height = screenHeight;
            scanOutChunky(display, frame);
            break;
        case VideoMode::planar640x480:
            frame.width = planarWidth;
            frame.height = planarHeight;
            scanOutPlanar(display, frame);
            break;
        case VideoMode::text80x25:
            frame.width = textWidth;
            frame.height = textHeight;
            scanOutText(display, frame);
            break;
    }
}

uint8_t expandDacComponent(uint8_t component) {
    return static_cast<uint8_t>(((component & 0x3F) * 255 + 31) / 63);
}

void frameToRgb(const IndexedFrame& frame, uint32_t* rgb, RedByte red) {
    const int redShift = red == RedByte::high ? 16 : 0;
    std::array<uint32_t, 256> colours{};
    for (int entry = 0; entry < 256; ++entry) {
        colours[entry] =
            static_cast<uint32_t>(expandDacComponent(frame.dac[entry * 3])) << redShift |
            static_cast<uint32_t>(expandDacComponent(frame.dac[entry * 3 + 1])) << 8 |
            static_cast<uint32_t>(expandDacComponent(frame.dac[entry * 3 + 2])) << (16 - redShift);
    }
    const int pixelCount = frame.width * frame.height;
    for (int pixel = 0; pixel < pixelCount; ++pixel) {
        rgb[pixel] = colours[frame.indices[pixel]];
    }
}
