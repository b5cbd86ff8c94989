/*
 * Runs the keyboard ring: pushKey writes at head + count, popKey takes from head, and the show's
 * keyPressed and readKey act on the machine's buffer.
 */
#include "machine/keyboard.h"

#include "machine/machine.h"

bool pushKey(KeyBuffer& buffer, KeyPress key) {
    if (buffer.count == buffer.entries.size()) return false;
    // With head 14 and count 3, the new press lands at (14 + 3) % 16 = 1.
    buffer.entries[(buffer.head + buffer.count) % buffer.entries.size()] = key;
    ++buffer.count;
    return true;
}

bool popKey(KeyBuffer& buffer, KeyPress& key) {
    if (buffer.count == 0) return false;
    key = buffer.entries[buffer.head];
    buffer.head = static_cast<uint8_t>((buffer.head + 1) % buffer.entries.size());
    --buffer.count;
    return true;
}

bool keyPressed() {
    syncPoint();
    return machine().keys.count != 0;
}

KeyPress readKey() {
    KeyPress key;
    while (!popKey(machine().keys, key)) waitVerticalRetrace();
    return key;
}
