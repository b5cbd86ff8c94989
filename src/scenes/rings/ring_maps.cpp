#include "scenes/rings/ring_maps.h"

#include <algorithm>
#include <utility>

namespace {

bool insideMap(int k) {
    return k >= 0 && k < static_cast<int>(std::tuple_size_v<ScreenMap>);
}

// Picture positions in 8.8 fixed point along the span; the shift floors. Positions outside the
// map are never written, whatever range a caller asks for.
void fillMap(ScreenMap& map, int from, int to, int start, int32_t step) {
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(std::tuple_size_v<ScreenMap>));
    for (int k = from; k < to; ++k) map[k] = static_cast<int16_t>((step * (k - start)) >> 8);
}

}  // namespace

bool buildClippedMap(ScreenMap& map, int16_t start, int16_t end, int16_t size, int16_t low,
                     int16_t high) {
    if (start > end) std::swap(start, end);
    if (start == end) {
        // A span of one position; the map only has entries for positions on the screen.
        if (insideMap(start)) map[start] = 0;
        return true;
    }
    if (end < low || start >= high) return false;
    const int32_t step = int32_t{size} * 256 / (end - start);
    fillMap(map, std::max(start, low), std::min(end, high), start, step);
    return true;
}

bool buildSquashedMap(ScreenMap& map, int16_t start, int16_t end, int16_t size, int16_t low,
                      int16_t high) {
    if (start > end) std::swap(start, end);
    start = std::clamp(start, low, high);
    end = std::clamp(end, low, high);
    if (start == end) {
        const int16_t at = start == high ? static_cast<int16_t>(high - 1) : start;
        if (insideMap(at)) map[at] = 0;
        return true;
    }
    const int32_t step = int32_t{size} * 256 / (end - start);
    fillMap(map, start, end, start, step);
    return true;
}
