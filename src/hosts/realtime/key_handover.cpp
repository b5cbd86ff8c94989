/*
 * Hands key presses across threads: push stores one under the mutex, and moveInto drains every
 * waiting press into the caller's buffer.
 */
#include "hosts/realtime/key_handover.h"

void KeyHandover::push(KeyPress key) {
    const std::lock_guard lock(mutex_);
    pushKey(waiting_, key);
}

void KeyHandover::moveInto(KeyBuffer& keys) {
    const std::lock_guard lock(mutex_);
    KeyPress key;
    while (popKey(waiting_, key)) pushKey(keys, key);
}
