// The end scroller: the credits roll up a 640x480 16-colour screen (mode 12h), one scan line a
// frame, moved by the display hardware alone.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "machine/blocks.h"
#include "scenes/scroller/credits_text.h"
#include "scenes/scroller/font_table.h"
#include "scenes/scroller/text_renderer.h"

// Attribute palette: colour 0 shows DAC entry 0 and every other colour entry 63, black and white
// after the mode set, so the text is white whatever planes its glyphs set.
inline constexpr std::array<uint8_t, 16> attributeColours = {
    0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F};

// What the scroller holds for its run.
struct EndScroller {
    std::array<Block, fontSlotCount> fontBlocks;  // entry n at index n - 1; the scroller loads 1
    RenderState render;
    // One new pixel row: part k (80 bytes) goes to display plane k and holds font plane 3 - k.
    std::array<uint8_t, 4 * textRowBytes> lineBuffer{};
    std::span<const uint8_t> text = scrollerText();
};

// The whole scene: loads the font, sets mode 12h, rolls the text, frees the font. Returns when
// the text has passed or a key is waiting (the key stays unread).
void runEndScroller();

// Reads "nf5.dff" whole into font block 1 and registers it, then sets mode 12h with the
// scroller's attribute colours. A font that is missing, unreadable, empty, of 64 KiB or more, or
// for which no block can be had ends the program with status 1, before the mode set.
void loadScrollerFont(EndScroller& scroller);
// A pause of 61 frames on the black screen, then one pixel row of text a frame until the text has
// passed or a key is waiting.
void scrollText(EndScroller& scroller);
void freeScrollerFonts(EndScroller& scroller);
