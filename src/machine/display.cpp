#include "machine/display.h"

#include <algorithm>

namespace {

// The attribute palette every BIOS mode set loads: colour 6 points at 14h, red with a third of
// green (brown rather than dark yellow), and 8-15 add the 15h components of bits 3-5.
constexpr std::array<uint8_t, 16> biosAttributePalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// Attribute mode control values the BIOS loads: mode 12h is plain graphics; mode 13h adds 8-bit
// colour (bit 6); text mode enables blink (bit 3) and line graphics (bit 2, the ninth column of
// C0h-DFh repeats the eighth, so box drawing joins up).
constexpr uint8_t attributeModeText = 0x0C;
constexpr uint8_t attributeModePlanar = 0x01;
constexpr uint8_t attributeModeChunky = 0x41;

// EGA colour number rgbRGB: the low three bits give 2/3 intensity, the high three 1/3.
void setEgaColour(Palette& dac, int entry, int colour) {
    auto level = [colour](int bit) {
        return static_cast<uint8_t>(0x2A * ((colour >> bit) & 1) +
                                    0x15 * ((colour >> (bit + 3)) & 1));
    };
    dac[entry * 3] = level(2);
    dac[entry * 3 + 1] = level(1);
    dac[entry * 3 + 2] = level(0);
}

Palette buildEgaDac() {
    Palette dac{};
    for (int entry = 0; entry < 64; ++entry) {
        setEgaColour(dac, entry, entry);
    }
    return dac;
}

// Mode 13h DAC: the 16 colours, 16 greys, then nine blocks of 24 that walk round the colour
// wheel at three intensities and three saturations.
constexpr std::array<uint8_t, 16> vgaGreys = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                              0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
// lo, a, b, c, hi of each block.
constexpr std::array<std::array<uint8_t, 5>, 9> vgaBlockLevels = {{
    {0x00, 0x10, 0x1F, 0x2F, 0x3F},
    {0x1F, 0x27, 0x2F, 0x37, 0x3F},
    {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C},
    {0x0E, 0x11, 0x15, 0x18, 0x1C},
    {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10},
    {0x08, 0x0A, 0x0C, 0x0E, 0x10},
    {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
}};
// Each group of four entries: per component, lo, hi, rising (lo a b c) or falling (hi c b a).
enum class Ramp : uint8_t { lo, hi, up, down };
constexpr std::array<std::array<Ramp, 3>, 6> vgaBlockGroups = {{
    {Ramp::up, Ramp::lo, Ramp::hi},
    {Ramp::hi, Ramp::lo, Ramp::down},
    {Ramp::hi, Ramp::up, Ramp::lo},
    {Ramp::down, Ramp::hi, Ramp::lo},
    {Ramp::lo, Ramp::hi, Ramp::up},
    {Ramp::lo, Ramp::down, Ramp::hi},
}};
constexpr int vgaFirstBlockEntry = 32;

uint8_t rampLevel(const std::array<uint8_t, 5>& levels, Ramp ramp, int step) {
    switch (ramp) {
        case Ramp::lo:
            return levels[0];
        case Ramp::hi:
            return levels[4];
        case Ramp::up:
            return levels[step];
        case Ramp::down:
            return levels[4 - step];
    }
    return 0;
}

Palette buildVgaDac() {
    Palette dac{};
    for (int entry = 0; entry < 16; ++entry) {
        setEgaColour(dac, entry, biosAttributePalette[entry]);
    }
    for (int grey = 0; grey < 16; ++grey) {
        std::fill_n(dac.begin() + (16 + grey) * 3, 3, vgaGreys[grey]);
    }
    int entry = vgaFirstBlockEntry;
    for (const auto& levels : vgaBlockLevels) {
        for (const auto& group : vgaBlockGroups) {
            for (int step = 0; step < 4; ++step, ++entry) {
                for (int component = 0; component < 3; ++component) {
                    dac[entry * 3 + component] = rampLevel(levels, group[component], step);
                }
            }
        }
    }
    return dac;  // 248-255 stay black
}

}  // namespace

const Palette& defaultEgaDac() {
    static const Palette dac = buildEgaDac();
    return dac;
}

const Palette& defaultVgaDac() {
    static const Palette dac = buildVgaDac();
    return dac;
}

void resetDisplay(Display& display, VideoMode mode) {
    display.mode = mode;
    display.chunky.fill(0);
    for (auto& plane : display.planes) {
        plane.fill(0);
    }
    for (size_t cell = 0; cell < display.text.size(); cell += 2) {
        display.text[cell] = 0x20;
        display.text[cell + 1] = 0x07;
    }

    display.dac = mode == VideoMode::chunky320x200 ? defaultVgaDac() : defaultEgaDac();
    display.pelMask = 0xFF;
    display.attributePalette = biosAttributePalette;
    switch (mode) {
        case VideoMode::text80x25:
            display.attributeMode = attributeModeText;
            break;
        case VideoMode::planar640x480:
            display.attributeMode = attributeModePlanar;
            break;
        case VideoMode::chunky320x200:
            display.attributeMode = attributeModeChunky;
            break;
    }
    display.colourPlaneEnable = 0x0F;
    display.colourSelect = 0;
    display.mapMask = 0x0F;
    display.startAddress = 0;
    display.latchedStartAddress = 0;
    display.lineCompare = 0x3FF;
    display.cursorRow = 0;
    display.cursorColumn = 0;
    display.cursorStart = 13;
    display.cursorEnd = 14;
    display.cursorVisible = true;
    display.retraces = 0;
}

// The DAC keeps six bits a component, so out-of-range writes lose their top bits as on the card.
void writeDac(Display& display, uint8_t firstEntry, const uint8_t* components, int entryCount) {
    uint8_t entry = firstEntry;
    for (int i = 0; i < entryCount; ++i, ++entry) {  // the index register wraps after 255
        for (int component = 0; component < 3; ++component) {
            display.dac[entry * 3 + component] = components[i * 3 + component] & 0x3F;
        }
    }
}

// The table is laid out by register number, so register r takes entry r; first and count only
// choose which registers are written. Only 00h-0Fh are palette registers, each six bits wide.
void writeAttributePalette(Display& display, const uint8_t* table, uint8_t first, uint8_t count) {
    for (int r = first; r < first + count && r < 16; ++r) {
        display.attributePalette[r] = table[r] & 0x3F;
    }
}

void writeLineCompare(Display& display, uint16_t line) {
    display.lineCompare = line & 0x3FF;
}

void writePlanes(Display& display, uint16_t offset, uint8_t value) {
    writePlanes(display, offset, &value, 1);
}

// The A000h window is 64 KiB, so a run past its end wraps to offset 0.
void writePlanes(Display& display, uint16_t offset, const uint8_t* bytes, int count) {
    for (int plane = 0; plane < 4; ++plane) {
        if ((display.mapMask >> plane) & 1) {
            auto& memory = display.planes[plane];
            uint16_t address = offset;
            for (int i = 0; i < count; ++i, ++address) {
                memory[address] = bytes[i];
            }
        }
    }
}

void latchRetrace(Display& display) {
    display.latchedStartAddress = display.startAddress;
    ++display.retraces;
}
