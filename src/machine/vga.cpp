/*
 * Forwards each display operation to the Display of the run in progress through machine(), so
 * these work only while runMainFlow is running; the cursor and display start are plain stores, and
 * the others go through display helpers.
 */
#include "machine/vga.h"

#include "machine/machine.h"

Screen& screenMemory() {
    return machine().display.chunky;
}

uint8_t* textMemory() {
    return machine().display.text.data();
}

void setTextCursor(uint8_t row, uint8_t column, bool visible) {
    Display& display = machine().display;
    display.cursorRow = row;
    display.cursorColumn = column;
    display.cursorVisible = visible;
}

void loadDac(uint8_t firstEntry, const uint8_t* components, int entryCount) {
    writeDac(machine().display, firstEntry, components, entryCount);
}

void setMapMask(uint8_t planeMask) {
    // One bit per plane: a mask of 0x1F is stored as 0x0F.
    machine().display.mapMask = planeMask & 0x0F;
}

void setAttributePalette(const uint8_t* table, uint8_t first, uint8_t count) {
    writeAttributePalette(machine().display, table, first, count);
}

void setDisplayStart(uint16_t address) {
    machine().display.startAddress = address;
}

void setLineCompare(uint16_t scanLine) {
    writeLineCompare(machine().display, scanLine);
}

void writeDisplayMemory(uint16_t offset, const uint8_t* bytes, int count) {
    writePlanes(machine().display, offset, bytes, count);
}
