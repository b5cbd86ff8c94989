// Palette uploads and the 64-step fades. Every upload waits for the next tick, so each step lands
// between two frames.
#pragma once

#include "platform/display.h"

void setPalette(const Palette& palette);
// Raises each component of `shown` that is below `target` by 1, 64 times, uploading each step.
void fadeIn(Palette& shown, const Palette& target);
// Lowers each component above 0 by 1, 64 times, uploading each step.
void fadeOut(Palette& palette);
