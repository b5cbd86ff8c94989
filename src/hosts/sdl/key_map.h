// What a DOS program finds in the BIOS keyboard buffer for a key pressed in the window: the PC's
// set-1 scan code and the character of a US keyboard with no keyboard driver loaded.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

#include "machine/keyboard.h"

// Alt+Enter switches between the window and the full desktop; the show never sees it.
bool isFullscreenToggle(SDL_Scancode scancode, uint16_t modifiers);

// The buffer entry for a key press with `modifiers` (SDL_Keymod bits) held, or nullopt for a key
// that puts nothing in the buffer (Shift, Ctrl, Alt, the locks alone; keys a PC keyboard lacks).
std::optional<KeyPress> biosKeyPress(SDL_Scancode scancode, uint16_t modifiers);
