// The emulated VGA: video modes 03h, 12h and 13h, their display memory, the DAC and the few
// registers the show programs directly. The main flow owns the one Display; hosts only ever see
// latched copies of it (see scanout.h).
#pragma once

#include <array>
#include <cstdint>

#include "formats/palette.h"

enum class VideoMode : uint8_t { text80x25 = 0x03, planar640x480 = 0x12, chunky320x200 = 0x13 };

inline constexpr int screenWidth = 320;
inline constexpr int screenHeight = 200;
inline constexpr int screenBytes = screenWidth * screenHeight;

// Mode 13h display memory, and any back buffer of the same shape: row-major palette indices.
using Screen = std::array<uint8_t, screenBytes>;


inline constexpr int planeBytes = 65536;  // one 64 KiB bank per plane in mode 12h
inline constexpr int planarBytesPerLine = 80;
inline constexpr int textColumns = 80;
inline constexpr int textRows = 25;
inline constexpr int textBytes = textColumns * textRows * 2;  // character, attribute

struct Display {
    VideoMode mode = VideoMode::text80x25;
    Screen chunky{};                                          // mode 13h
    std::array<std::array<uint8_t, planeBytes>, 4> planes{};  // mode 12h, plane k = colour bit k
    std::array<uint8_t, textBytes> text{};  // mode 03h: char at even, attribute at odd

    Palette dac{};
    uint8_t pelMask = 0xFF;

    // Attribute controller: palette registers 00h-0Fh, mode control 10h, colour plane enable
    // 12h, colour select 14h.
    std::array<uint8_t, 16> attributePalette{};
    uint8_t attributeMode = 0;
    uint8_t colourPlaneEnable = 0x0F;
    uint8_t colourSelect = 0;

    uint8_t mapMask = 0x0F;  // sequencer register 02h

    // CRTC start address as written, and the value latched at the last retrace: a write takes
    // effect at the next frame, as on real hardware.
    uint16_t startAddress = 0;
    uint16_t latchedStartAddress = 0;
    uint16_t lineCompare = 0x3FF;  // 10 bits; the BIOS loads 3FFh, which never splits

    // Text cursor (row, column); shape in scan lines of the 16-line cell.
    uint8_t cursorRow = 0;
    uint8_t cursorColumn = 0;
    uint8_t cursorStart = 13;
    uint8_t cursorEnd = 14;
    bool cursorVisible = true;

    uint32_t retraces = 0;  // vertical retraces since the last mode set; drives text blink
};

// BIOS mode set: clears display memory and loads the default DAC and attribute registers.
void resetDisplay(Display& display, VideoMode mode);

// Register-level operations on a Display. The show calls the wrappers in vga.h, which act on the
// machine's one Display and keep the frame clock in step with mode changes.
void writeDac(Display& display, uint8_t firstEntry, const uint8_t* components, int entryCount);
// Attribute palette registers first to first + count - 1, register r from table[r].
void writeAttributePalette(Display& display, const uint8_t* table, uint8_t first, uint8_t count);
void writeLineCompare(Display& display, uint16_t line);
// A byte written at `offset` of the A000h window in mode 12h: it lands in every plane enabled in
// the map mask.
void writePlanes(Display& display, uint16_t offset, uint8_t value);
void writePlanes(Display& display, uint16_t offset, const uint8_t* bytes, int count);

// What the beam shows: called once per vertical retrace by the machine.
void latchRetrace(Display& display);

// The 16 BIOS default colours and the default mode 13h DAC.
const Palette& defaultEgaDac();  // mode 12h and text mode: DAC 0-63 EGA colours, rest black
const Palette& defaultVgaDac();  // mode 13h
