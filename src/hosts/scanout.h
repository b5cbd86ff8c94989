// Turning a latched Display into what the monitor shows. Pure functions: the same Display always
// gives the same pixels, so hosts can scan out on any thread and tests can check single pixels.
#pragma once

#include <array>
#include <cstdint>

#include "machine/display.h"

inline constexpr int maxFrameWidth = 720;
inline constexpr int maxFrameHeight = 480;

// One displayed frame as DAC indices plus the DAC it is shown through (after the PEL mask).
struct IndexedFrame {
    VideoMode mode = VideoMode::text80x25;
    int width = 0;   // 320, 640 or 720
    int height = 0;  // 200, 480 or 400
    std::array<uint8_t, maxFrameWidth * maxFrameHeight> indices{};
    Palette dac{};
};

void scanOut(const Display& display, IndexedFrame& frame);

// 6-bit DAC component to 8-bit: (c * 255 + 31) / 63.
uint8_t expandDacComponent(uint8_t component);

// Where red goes in the 32-bit pixels frameToRgb writes: the high byte (0xRRGGBB, the window and
// PNGs), or the low byte (0xBBGGRR: a canvas, whose bytes are red, green, blue, alpha). The
// order is settled in the 256-entry colour table, never per pixel.
enum class RedByte : uint8_t { high, low };

// One pixel per entry, width * height entries; the top byte is zero.
void frameToRgb(const IndexedFrame& frame, uint32_t* rgb, RedByte red = RedByte::high);
