// Palette uploads and the 64-step fades. Every upload waits for the next tick, so each step lands
// between two frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/display.h"

void setPalette(const Palette& palette);
// Raises each component of `shown` that is below `target` by 1, 64 times, uploading each step.
void fadeIn(Palette& shown, const Palette& target);
// Lowers each component above 0 by 1, 64 times, uploading each step.
void fadeOut(Palette& palette);

// One step of a scene's own fade: each of components [first, end) of `shown` that differs from
// `target` moves 1 toward it.
void stepPaletteToward(Palette& shown, const Palette& target, size_t first = 0,
                       size_t end = std::tuple_size_v<Palette>);
// Lowers every component by `amount`, stopping at 0.
void darkenPalette(Palette& palette, uint8_t amount);
