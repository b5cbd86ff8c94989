// Palette uploads and the 64-step fades. Every upload waits for the next tick, so each step lands
// between two frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/display.h"

void setPalette(const Palette& palette);
// 64 steps of raisePalette over the whole palette, uploading each step.
void fadeIn(Palette& shown, const Palette& target);
// Lowers each component above 0 by 1, 64 times, uploading each step.
void fadeOut(Palette& palette);

// One step of a fade-in, the show's and the scenes' own: each of components [first, end) of
// `shown` that is below `target` goes up by 1. A component at or above its target stays, so a
// fade-in never runs past its target.
void raisePalette(Palette& shown, const Palette& target, size_t first = 0,
                  size_t end = std::tuple_size_v<Palette>);
// Lowers every component by `amount`, stopping at 0.
void darkenPalette(Palette& palette, uint8_t amount);
