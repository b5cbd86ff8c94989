// Time on the emulated machine and on the host, in nanoseconds.
#pragma once

#include <cstdint>

using Nanos = int64_t;

inline constexpr Nanos nanosPerSecond = 1'000'000'000;
