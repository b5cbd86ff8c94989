// The frame clock: a count of frame-timer ticks, one a display frame, and the waits built on it.
#pragma once

#include <cstdint>

// The timer's pre-retrace callback: adds 1 to the count, nothing else.
void frameTick();
// Starts the count at 0 for a new run of the show.
void resetFrameCount();
// The number of ticks so far. Reading it is a sync point: the ticks due by now are delivered.
uint32_t frameCount();
// Returns at the next tick: a whole frame when called just after one.
void waitNextFrame();
// Returns once `count` ticks have passed; 0 returns at once.
void waitFrames(uint32_t count);
