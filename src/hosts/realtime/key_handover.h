// Key presses on their way from the window's event loop to the show thread's keyboard buffer.
#pragma once

#include <mutex>

#include "machine/keyboard.h"

class KeyHandover {
public:
    // Window thread. At most a keyboard buffer's worth waits here; further presses are dropped,
    // as the BIOS drops presses that find its buffer full.
    void push(KeyPress key);

    // Show thread: moves every waiting press into `keys`; those that find it full are dropped.
    void moveInto(KeyBuffer& keys);

private:
    std::mutex mutex_;
    KeyBuffer waiting_;
};
