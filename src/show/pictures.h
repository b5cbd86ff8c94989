// The picture format (.vek) and the whole-screen operations on the mode 13h Screen.
//
// A .vek file, little-endian: width u16, height u16, size u16 (pixel bytes after the palette),
// 768 palette bytes (R, G, B of 256 entries, each 0..63), then the pixels row-major.
#pragma once

#include <cstdint>

#include "machine/blocks.h"
#include "machine/display.h"

// A loaded picture's pixels, zero past the file's own data; `size` says how many bytes the block
// holds, and nothing ever reads beyond it.
struct PixelBlock {
    Block bytes;
    uint32_t size = 0;

    explicit operator bool() const { return static_cast<bool>(bytes); }
    const uint8_t* data() const { return bytes.get(); }
};

inline constexpr int vekHeaderBytes = 6 + 768;

// How the caller reads the block. A placed picture is read by its width and height, so its block
// holds at least width x height bytes (and one whose width x height passes 16 MiB, far beyond any
// picture, cannot be had). A full-screen picture is read as its first 64000 bytes whatever its
// header says, so its block is its size.
enum class PictureUse { placed, fullScreen };

// Loads the named picture from the current directory. On failure the block is empty and errno
// says why: the system's reason when the file cannot be opened or read (ENOENT for a missing one),
// ENOMEM when no block can be had (a size of 0 included).
PixelBlock loadPicture(const char* name, uint16_t& width, uint16_t& height, Palette& palette,
                       PictureUse use = PictureUse::placed);
// A picture the show cannot do without: on failure ": " and the C library's reason go to the
// standard error stream and the program ends with status 255.
PixelBlock loadShowPicture(const char* name, uint16_t& width, uint16_t& height, Palette& palette,
                           PictureUse use = PictureUse::placed);

// Copies width x height pixels to (x, y), every byte including 0. Rows and columns that fall
// outside the screen are left out.
void blitPicture(int16_t x, int16_t y, uint16_t width, uint16_t height, const PixelBlock& pixels);
void clearScreen();
// The first 64000 bytes of the block, whatever the picture's shape; black where it is shorter.
void copyToScreen(const PixelBlock& pixels);
