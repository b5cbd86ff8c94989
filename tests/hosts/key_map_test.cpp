/*
 * Checks how SDL scancodes plus modifier masks become the BIOS pair of scan code and character,
 * and how Alt+Enter is recognised as the fullscreen toggle. biosKeyPress returns an optional: a
 * value for every key in the table, and none for lone modifiers or keys with no PC counterpart.
 * Every row is checked separately, and the SDL scancode name goes into each failure message, so a
 * failing row names its key.
 */
#include "hosts/sdl/key_map.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the SDL scancode and modifier mask passed in, and the BIOS scan code and
// character expected back. A character of 0 is expected for arrows, Delete, function keys, Alt
// combinations and Shift+Tab.
struct KeyCase {
    SDL_Scancode scancode;
    uint16_t modifiers;
    uint8_t scanCode;
    uint8_t character;
};

}  // namespace

// Caps Lock combined with Shift gives lowercase ('m'). Ctrl+C gives control code 3. The keypad's 8
// and 2 share scan codes with Up and Down and differ only in the character.
TEST(KeyMap, GivesTheBiosScanCodeAndCharacterOfAUsKeyboard) {
    for (const KeyCase& c : {
             // The keys the set-up screens and the scenes read.
             KeyCase{SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C, 13},
             KeyCase{SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C, 13},
             KeyCase{SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x01, 27},
             KeyCase{SDL_SCANCODE_SPACE, KMOD_NONE, 0x39, ' '},
             KeyCase{SDL_SCANCODE_UP, KMOD_NONE, 0x48, 0},
             KeyCase{SDL_SCANCODE_DOWN, KMOD_NONE, 0x50, 0},
             KeyCase{SDL_SCANCODE_LEFT, KMOD_NONE, 0x4B, 0},
             KeyCase{SDL_SCANCODE_RIGHT, KMOD_NONE, 0x4D, 0},
             // Letters by position, with Shift, Caps Lock (which Shift undoes), Ctrl and Alt.
             KeyCase{SDL_SCANCODE_A, KMOD_NONE, 0x1E, 'a'},
             KeyCase{SDL_SCANCODE_Q, KMOD_LSHIFT, 0x10, 'Q'},
             KeyCase{SDL_SCANCODE_Z, KMOD_CAPS, 0x2C, 'Z'},
             KeyCase{SDL_SCANCODE_M, KMOD_CAPS | KMOD_RSHIFT, 0x32, 'm'},
             KeyCase{SDL_SCANCODE_C, KMOD_LCTRL, 0x2E, 3},
             KeyCase{SDL_SCANCODE_X, KMOD_LALT, 0x2D, 0},
             // Digits and punctuation with their shifted characters.
             KeyCase{SDL_SCANCODE_1, KMOD_NONE, 0x02, '1'},
             KeyCase{SDL_SCANCODE_0, KMOD_NONE, 0x0B, '0'},
             KeyCase{SDL_SCANCODE_2, KMOD_LSHIFT, 0x03, '@'},
             KeyCase{SDL_SCANCODE_SLASH, KMOD_RSHIFT, 0x35, '?'},
             KeyCase{SDL_SCANCODE_GRAVE, KMOD_NONE, 0x29, '`'},
             // Editing keys.
             KeyCase{SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0x0E, 8},
             KeyCase{SDL_SCANCODE_TAB, KMOD_NONE, 0x0F, 9},
             KeyCase{SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F, 0},
             KeyCase{SDL_SCANCODE_DELETE, KMOD_NONE, 0x53, 0},
             // Function keys.
             KeyCase{SDL_SCANCODE_F1, KMOD_NONE, 0x3B, 0},
             KeyCase{SDL_SCANCODE_F10, KMOD_NONE, 0x44, 0},
             KeyCase{SDL_SCANCODE_F12, KMOD_NONE, 0x86, 0},
             // The keypad: digits with Num Lock, cursor keys without; Shift swaps the two.
             KeyCase{SDL_SCANCODE_KP_8, KMOD_NUM, 0x48, '8'},
             KeyCase{SDL_SCANCODE_KP_8, KMOD_NONE, 0x48, 0},
             KeyCase{SDL_SCANCODE_KP_2, KMOD_NUM | KMOD_LSHIFT, 0x50, 0},
             KeyCase{SDL_SCANCODE_KP_PLUS, KMOD_NONE, 0x4E, '+'},
         }) {
        const std::optional<KeyPress> press = biosKeyPress(c.scancode, c.modifiers);
        // ASSERT leaves the whole test body on failure, so press is never dereferenced when empty.
        // Any rows after the failing one then go unchecked.
        ASSERT_TRUE(press.has_value()) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(press->scanCode, c.scanCode) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(press->character, c.character) << SDL_GetScancodeName(c.scancode);
    }
}

// Lone modifiers, Caps Lock, the GUI key, a media key and SDL_SCANCODE_UNKNOWN must all return an
// empty optional.
TEST(KeyMap, ModifiersAloneAndKeysAPcLacksPutNothingInTheBuffer) {
    for (SDL_Scancode scancode :
         {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_CAPSLOCK,
          SDL_SCANCODE_LGUI, SDL_SCANCODE_VOLUMEUP, SDL_SCANCODE_UNKNOWN}) {
        EXPECT_FALSE(biosKeyPress(scancode, KMOD_NONE).has_value())
            << SDL_GetScancodeName(scancode);
    }
}

// Either Alt with either Enter toggles, and an extra lock bit such as Num Lock does not prevent
// it. Plain Enter, Ctrl+Enter and Alt with any other key do not toggle.
TEST(KeyMap, AltEnterTogglesFullscreenAndNothingElseDoes) {
    EXPECT_TRUE(isFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_LALT));
    EXPECT_TRUE(isFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_RALT | KMOD_NUM));
    EXPECT_TRUE(isFullscreenToggle(SDL_SCANCODE_KP_ENTER, KMOD_LALT));
    EXPECT_FALSE(isFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_NONE));
    EXPECT_FALSE(isFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_LCTRL));
    EXPECT_FALSE(isFullscreenToggle(SDL_SCANCODE_SPACE, KMOD_LALT));
}
