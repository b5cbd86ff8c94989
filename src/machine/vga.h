// The display operations the show calls, acting on the machine's Display.
#pragma once

#include <cstdint>

#include "machine/display.h"

// Video BIOS mode set (int 10h, function 00h). Restarts the retrace schedule for the new mode.
void setVideoMode(VideoMode mode);
// Mode 13h display memory at A000h.
Screen& screenMemory();
// Mode 03h text memory at B800h: 80x25 cells of character and attribute.
uint8_t* textMemory();
void setTextCursor(uint8_t row, uint8_t column, bool visible);
// DAC load through ports 3C8h/3C9h.
void loadDac(uint8_t firstEntry, const uint8_t* components, int entryCount);
void setMapMask(uint8_t planeMask);
// Attribute palette registers first to first + count - 1, each from the table entry of its own
// number.
void setAttributePalette(const uint8_t* table, uint8_t first, uint8_t count);
void setDisplayStart(uint16_t address);
void setLineCompare(uint16_t scanLine);
// A000h writes in mode 12h, to the planes in the map mask.
void writeDisplayMemory(uint16_t offset, const uint8_t* bytes, int count);
