// The BIOS keyboard buffer: key presses as (scan code, character), oldest first.
#pragma once

#include <array>
#include <cstdint>

struct KeyPress {
    uint8_t scanCode = 0;
    uint8_t character = 0;
};

// PC scan codes (set 1 make codes) of the keys the show and the set-up screens care about.
namespace scan {
inline constexpr uint8_t escape = 0x01;
inline constexpr uint8_t enter = 0x1C;
inline constexpr uint8_t space = 0x39;
inline constexpr uint8_t up = 0x48;
inline constexpr uint8_t left = 0x4B;
inline constexpr uint8_t right = 0x4D;
inline constexpr uint8_t down = 0x50;
}  // namespace scan

// A ring of 16 entries, like the BIOS buffer: a press that finds it full is dropped.
struct KeyBuffer {
    std::array<KeyPress, 16> entries{};
    uint8_t head = 0;
    uint8_t count = 0;
};

bool pushKey(KeyBuffer& buffer, KeyPress key);  // false when full
bool popKey(KeyBuffer& buffer, KeyPress& key);  // false when empty

// Keyboard services for the show (sync points).
bool keyPressed();   // a key press is waiting
KeyPress readKey();  // waits for one and takes it
