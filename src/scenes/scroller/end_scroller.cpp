#include "scenes/scroller/end_scroller.h"

#include <cstdio>
#include <memory>

#include "machine/display.h"
#include "machine/files.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "show/frame_clock.h"

namespace {

constexpr const char* scrollerFontName = "nf5.dff";
constexpr int fontFailureStatus = 1;
constexpr uint32_t blackPauseFrames = 60;
constexpr uint16_t screenLines = 480;
constexpr uint16_t screenBytesPerPlane = screenLines * planarBytesPerLine;  // 38400 a plane
static_assert(textRowBytes == planarBytesPerLine, "a pixel row of text is one scan line");

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// Every offset into a font is 16-bit, so its size must be too.
long fontFileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    if (size < 0 || size > 0xFFFF) return -1;
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

void renderNextRow(EndScroller& scroller, size_t lineStart, uint8_t textRow) {
    scroller.lineBuffer.fill(0);
    const std::span<const uint8_t> line = scroller.text.subspan(lineStart);
    for (uint8_t part = 0; part < 4; ++part) {
        renderTextRow(scroller.render, textRow, static_cast<uint8_t>(3 - part), line,
                      std::span<uint8_t, textRowBytes>(&scroller.lineBuffer[part * textRowBytes],
                                                       textRowBytes));
    }
}

void writeRow(const EndScroller& scroller, uint16_t writeOffset) {
    for (uint8_t plane = 0; plane < 4; ++plane) {
        setMapMask(static_cast<uint8_t>(1 << plane));
        writeDisplayMemory(writeOffset, &scroller.lineBuffer[plane * textRowBytes], textRowBytes);
    }
}

}  // namespace

void loadScrollerFont(EndScroller& scroller) {
    File file(openDataFile(scrollerFontName));
    if (!file) exitProgram(fontFailureStatus);
    const long size = fontFileSize(file.get());
    if (size < 0) exitProgram(fontFailureStatus);
    const size_t bytes = static_cast<size_t>(size);
    Block& block = scroller.fontBlocks[0];
    block = obtainBlock(bytes);
    if (!block) exitProgram(fontFailureStatus);
    // A short read would leave the rest of the block as zeros that the table takes for glyphs.
    if (std::fread(block.get(), 1, bytes, file.get()) != bytes) exitProgram(fontFailureStatus);
    file.reset();

    initFonts(scroller.render.fonts, {block.get(), bytes});
    setVideoMode(VideoMode::planar640x480);
    setAttributePalette(attributeColours.data(), 0, static_cast<uint8_t>(attributeColours.size()));
}

void scrollText(EndScroller& scroller) {
    waitNextFrame();
    setDisplayStart(0);
    setLineCompare(screenLines);  // past the last scan line: no split
    for (uint32_t frame = 0; frame < blackPauseFrames; ++frame) waitNextFrame();

    uint8_t textRow = 0;
    size_t lineStart = 0;
    uint16_t displayOffset = 0;
    uint16_t splitLine = screenLines;
    for (;;) {
        renderNextRow(scroller, lineStart, textRow);
        if (++textRow == textLineRows) {
            lineStart = nextTextLine(scroller.text, lineStart);
            textRow = 0;
        }

        // Display memory is a ring of 480 lines. The display start moves down one line a frame
        // and the line compare restarts the display at address 0 on the scan line after the one
        // that shows memory line 479, so the screen stays whole and the newest row, written where
        // the old top line was, is always the bottom scan line.
        const uint16_t writeOffset = displayOffset;
        displayOffset += planarBytesPerLine;
        if (displayOffset == screenBytesPerPlane) {
            displayOffset = 0;
            splitLine = screenLines;
        } else {
            --splitLine;
        }
        // The start address is latched at the retrace; the line compare acts at once, so it
        // follows the tick that comes just before that retrace.
        setDisplayStart(displayOffset);
        waitNextFrame();
        setLineCompare(static_cast<uint16_t>(splitLine - 1));
        writeRow(scroller, writeOffset);

        if (keyPressed()) return;
        if (lineStart >= scroller.text.size()) return;
    }
}

void freeScrollerFonts(EndScroller& scroller) {
    for (Block& block : scroller.fontBlocks) block.reset();
}

void runEndScroller() {
    EndScroller scroller;
    loadScrollerFont(scroller);
    scrollText(scroller);
    freeScrollerFonts(scroller);
}
