/*
 * Translates an SDL key press into the scan code and character that a BIOS keyboard buffer would
 * hold. findKey locates the key's table entry, indexing the letter table directly and searching
 * the other keys in order. characterOf then chooses between the entry's two characters according
 * to its kind and the held modifiers. biosKeyPress joins the two steps, and isFullscreenToggle
 * picks out the one combination the window keeps for itself. The tables are constant, so every
 * lookup depends only on its arguments.
 */
#include "hosts/sdl/key_map.h"

#include <array>

namespace {

// Tells characterOf how to choose between an entry's character and shifted fields, and which
// modifiers matter for it.
enum class KeyKind : uint8_t {
    letter,       // Shift and Caps Lock give the capital, Ctrl the control code
    character,    // Shift picks the second character
    keypadDigit,  // a digit with Num Lock (Shift inverts it), else a cursor key without character
    noCharacter,  // function and cursor keys: character 0
};

// One table row. scancode is SDL's key position and scanCode is the set-1 code put in the buffer.
// character and shifted are the two characters, read as kind directs.
struct KeyEntry {
    SDL_Scancode scancode;
    uint8_t scanCode;
    uint8_t character;
    uint8_t shifted;
    KeyKind kind;
};

// Rows are in the order of SDL's scancodes A to Z, which are consecutive, so findKey indexes this
// table by scancode - SDL_SCANCODE_A. Inserting or reordering a row would break that lookup.
constexpr std::array<KeyEntry, 26> letters = {{
    {SDL_SCANCODE_A, 0x1E, 'a', 'A', KeyKind::letter},
    {SDL_SCANCODE_B, 0x30, 'b', 'B', KeyKind::letter},
    {SDL_SCANCODE_C, 0x2E, 'c', 'C', KeyKind::letter},
    {SDL_SCANCODE_D, 0x20, 'd', 'D', KeyKind::letter},
    {SDL_SCANCODE_E, 0x12, 'e', 'E', KeyKind::letter},
    {SDL_SCANCODE_F, 0x21, 'f', 'F', KeyKind::letter},
    {SDL_SCANCODE_G, 0x22, 'g', 'G', KeyKind::letter},
    {SDL_SCANCODE_H, 0x23, 'h', 'H', KeyKind::letter},
    {SDL_SCANCODE_I, 0x17, 'i', 'I', KeyKind::letter},
    {SDL_SCANCODE_J, 0x24, 'j', 'J', KeyKind::letter},
    {SDL_SCANCODE_K, 0x25, 'k', 'K', KeyKind::letter},
    {SDL_SCANCODE_L, 0x26, 'l', 'L', KeyKind::letter},
    {SDL_SCANCODE_M, 0x32, 'm', 'M', KeyKind::letter},
    {SDL_SCANCODE_N, 0x31, 'n', 'N', KeyKind::letter},
    {SDL_SCANCODE_O, 0x18, 'o', 'O', KeyKind::letter},
    {SDL_SCANCODE_P, 0x19, 'p', 'P', KeyKind::letter},
    {SDL_SCANCODE_Q, 0x10, 'q', 'Q', KeyKind::letter},
    {SDL_SCANCODE_R, 0x13, 'r', 'R', KeyKind::letter},
    {SDL_SCANCODE_S, 0x1F, 's', 'S', KeyKind::letter},
    {SDL_SCANCODE_T, 0x14, 't', 'T', KeyKind::letter},
    {SDL_SCANCODE_U, 0x16, 'u', 'U', KeyKind::letter},
    {SDL_SCANCODE_V, 0x2F, 'v', 'V', KeyKind::letter},
    {SDL_SCANCODE_W, 0x11, 'w', 'W', KeyKind::letter},
    {SDL_SCANCODE_X, 0x2D, 'x', 'X', KeyKind::letter},
    {SDL_SCANCODE_Y, 0x15, 'y', 'Y', KeyKind::letter},
    {SDL_SCANCODE_Z, 0x2C, 'z', 'Z', KeyKind::letter},
}};

// Everything else a PC keyboard sends. The grey cursor block gives character 0 as the BIOS's
// original keyboard service reports it, so it reads the same as the keypad's cursor keys.
constexpr KeyEntry otherKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 27, 27, KeyKind::character},
    {SDL_SCANCODE_1, 0x02, '1', '!', KeyKind::character},
    {SDL_SCANCODE_2, 0x03, '2', '@', KeyKind::character},
    {SDL_SCANCODE_3, 0x04, '3', '#', KeyKind::character},
    {SDL_SCANCODE_4, 0x05, '4', '$', KeyKind::character},
    {SDL_SCANCODE_5, 0x06, '5', '%', KeyKind::character},
    {SDL_SCANCODE_6, 0x07, '6', '^', KeyKind::character},
    {SDL_SCANCODE_7, 0x08, '7', '&', KeyKind::character},
    {SDL_SCANCODE_8, 0x09, '8', '*', KeyKind::character},
    {SDL_SCANCODE_9, 0x0A, '9', '(', KeyKind::character},
    {SDL_SCANCODE_0, 0x0B, '0', ')', KeyKind::character},
    {SDL_SCANCODE_MINUS, 0x0C, '-', '_', KeyKind::character},
    {SDL_SCANCODE_EQUALS, 0x0D, '=', '+', KeyKind::character},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 8, 8, KeyKind::character},
    {SDL_SCANCODE_TAB, 0x0F, 9, 0, KeyKind::character},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, '[', '{', KeyKind::character},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, ']', '}', KeyKind::character},
    {SDL_SCANCODE_RETURN, 0x1C, 13, 13, KeyKind::character},
    {SDL_SCANCODE_SEMICOLON, 0x27, ';', ':', KeyKind::character},
    {SDL_SCANCODE_APOSTROPHE, 0x28, '\'', '"', KeyKind::character},
    {SDL_SCANCODE_GRAVE, 0x29, '`', '~', KeyKind::character},
    {SDL_SCANCODE_BACKSLASH, 0x2B, '\\', '|', KeyKind::character},
    {SDL_SCANCODE_COMMA, 0x33, ',', '<', KeyKind::character},
    {SDL_SCANCODE_PERIOD, 0x34, '.', '>', KeyKind::character},
    {SDL_SCANCODE_SLASH, 0x35, '/', '?', KeyKind::character},
    {SDL_SCANCODE_SPACE, 0x39, ' ', ' ', KeyKind::character},
    {SDL_SCANCODE_F1, 0x3B, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F2, 0x3C, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F3, 0x3D, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F4, 0x3E, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F5, 0x3F, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F6, 0x40, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F7, 0x41, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F8, 0x42, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F9, 0x43, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F10, 0x44, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F11, 0x85, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_F12, 0x86, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_HOME, 0x47, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_UP, 0x48, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_PAGEUP, 0x49, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_LEFT, 0x4B, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_RIGHT, 0x4D, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_END, 0x4F, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_DOWN, 0x50, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_PAGEDOWN, 0x51, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_INSERT, 0x52, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_DELETE, 0x53, 0, 0, KeyKind::noCharacter},
    {SDL_SCANCODE_KP_7, 0x47, '7', '7', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_8, 0x48, '8', '8', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_9, 0x49, '9', '9', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_4, 0x4B, '4', '4', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_5, 0x4C, '5', '5', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_6, 0x4D, '6', '6', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_1, 0x4F, '1', '1', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_2, 0x50, '2', '2', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_3, 0x51, '3', '3', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_0, 0x52, '0', '0', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_PERIOD, 0x53, '.', '.', KeyKind::keypadDigit},
    {SDL_SCANCODE_KP_MINUS, 0x4A, '-', '-', KeyKind::character},
    {SDL_SCANCODE_KP_PLUS, 0x4E, '+', '+', KeyKind::character},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, '*', '*', KeyKind::character},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, '/', '/', KeyKind::character},
    {SDL_SCANCODE_KP_ENTER, 0x1C, 13, 13, KeyKind::character},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, '\\', '|', KeyKind::character},
};

// Letters take the constant-time path; every other key is a linear scan of otherKeys where the
// first matching row wins. Keys in neither table, such as the modifiers and locks alone, give
// null.
const KeyEntry* findKey(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return &letters[scancode - SDL_SCANCODE_A];
    }
    for (const KeyEntry& entry : otherKeys) {
        if (entry.scancode == scancode) return &entry;
    }
    return nullptr;
}

uint8_t characterOf(const KeyEntry& key, uint16_t modifiers) {
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    // Alt is checked before the key's kind, so Alt with any key, even a letter with Ctrl, yields
    // character 0.
    if (modifiers & KMOD_ALT) return 0;  // Alt+key: the scan code alone
    switch (key.kind) {
        case KeyKind::letter:
            // Ctrl keeps the low five bits of the lower-case letter: 'c' is 0x63, and 0x63 & 0x1F
            // is 3. Ctrl takes precedence over Shift and Caps Lock.
            if (modifiers & KMOD_CTRL) return static_cast<uint8_t>(key.character & 0x1F);
            // Shift and Caps Lock cancel each other: with both held, 'a' stays lower case.
            return shift != ((modifiers & KMOD_CAPS) != 0) ? key.shifted : key.character;
        case KeyKind::character:
            // Caps Lock plays no part here, so Caps Lock with '1' still gives '1'; only Shift
            // picks the second character.
            return shift ? key.shifted : key.character;
        case KeyKind::keypadDigit:
            // With Num Lock on the key gives its digit, and Shift inverts that. Otherwise it gives
            // 0, so it reads like the grey cursor block: KP_8 without Num Lock shares 0x48 and
            // character 0 with Up.
            return shift != ((modifiers & KMOD_NUM) != 0) ? key.character : 0;
        // Function and cursor keys always give 0; only their scan codes tell them apart.
        case KeyKind::noCharacter:
            break;
    }
    return 0;
}

}  // namespace

// Either Enter key with either Alt counts. The window's key handler tests this before
// biosKeyPress, which would otherwise turn Alt+Enter into scan code 0x1C with character 0.
bool isFullscreenToggle(SDL_Scancode scancode, uint16_t modifiers) {
    return (modifiers & KMOD_ALT) != 0 &&
           (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER);
}

// nullopt comes only for keys missing from both tables; every listed key yields a press, possibly
// with character 0.
std::optional<KeyPress> biosKeyPress(SDL_Scancode scancode, uint16_t modifiers) {
    const KeyEntry* key = findKey(scancode);
    if (key == nullptr) return std::nullopt;
    return KeyPress{key->scanCode, characterOf(*key, modifiers)};
}
