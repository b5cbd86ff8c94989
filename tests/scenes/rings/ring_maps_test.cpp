/*
 * Tables the ScreenMap builders against expected maps. A builder takes a span's start and end, a
 * picture size and the visible range low..high, writes a picture index for each position it shows
 * and returns a flag. Each case starts from a map filled with unmapped and compares the whole map,
 * so a stray write anywhere fails the case.
 */
#include "scenes/rings/ring_maps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Builder = bool (*)(ScreenMap&, int16_t, int16_t, int16_t, int16_t, int16_t);

struct MapCase {
    const char* name;
    Builder build;
    int16_t start, end, size, low, high;
    bool result;
    int first;                   // first entry written
    std::vector<int16_t> shown;  // the entries from `first` on; every other entry stays unmapped
};

// Unmapped everywhere except c.shown copied in from index c.first; an empty shown gives an
// all-unmapped map.
ScreenMap expectedMap(const MapCase& c) {
    ScreenMap map;
    map.fill(unmapped);
    for (size_t i = 0; i < c.shown.size(); ++i) map[c.first + i] = c.shown[i];
    return map;
}

// Collects entry(0) up to entry(count - 1) for spans whose values follow one formula.
std::vector<int16_t> upTo(int count, int16_t (*entry)(int)) {
    std::vector<int16_t> entries;
    for (int k = 0; k < count; ++k) entries.push_back(entry(k));
    return entries;
}

}  // namespace

TEST(RingMaps, StretchClipAndSquashTheSpanAsTheRulesSay) {
    // Worked: in the first case, k = 19 gives 819 x 19 = 15561, and 15561 >> 8 = 60. Squashed at
    // the left keeps 30 of 40 positions, so the step is 40 x 256 / 30 = 341. Squashed at the
    // bottom, k = 3 gives 4914 >> 8 = 19. Clipped spans wholly off the range return false;
    // squashed ones still return true and write one 0 at the nearest edge row, 199 or 0.
    const MapCase cases[] = {
        // 64 columns over a span of 20: step 64 x 256 / 20 = 819, entry (819 x k) >> 8.
        {"clipped, all visible", buildClippedMap, 10, 30, 64, 0, 320, true, 10,
         upTo(20, [](int k) { return int16_t(819 * k >> 8); })},
        {"clipped, ends swapped", buildClippedMap, 30, 10, 64, 0, 320, true, 10,
         upTo(20, [](int k) { return int16_t(819 * k >> 8); })},
        // Off the left edge: the picture stays stretched over the whole span, only cut.
        {"clipped at the left", buildClippedMap, -10, 10, 20, 0, 320, true, 0,
         upTo(10, [](int k) { return int16_t(k + 10); })},
        {"clipped at the bottom", buildClippedMap, 190, 210, 10, 0, 200, true, 190,
         upTo(10, [](int k) { return int16_t(k / 2); })},
        {"clipped, wholly above", buildClippedMap, -40, -20, 10, 0, 200, false, 0, {}},
        {"clipped, wholly below", buildClippedMap, 200, 240, 10, 0, 200, false, 0, {}},
        {"clipped, ending on the first row", buildClippedMap, -20, 0, 10, 0, 200, true, 0, {}},
        {"clipped, a single position", buildClippedMap, 7, 7, 10, 0, 200, true, 7, {0}},
        {"clipped, a single position off the map",
         buildClippedMap,
         -5,
         -5,
         10,
         0,
         200,
         true,
         0,
         {}},
        // Squashed into rows 190..199: step 64 x 256 / 10 = 1638.
        {"squashed at the bottom",
         buildSquashedMap,
         190,
         230,
         64,
         0,
         200,
         true,
         190,
         {0, 6, 12, 19, 25, 31, 38, 44, 51, 57}},
        {"squashed at the left", buildSquashedMap, -10, 30, 40, 0, 320, true, 0,
         upTo(30, [](int k) { return int16_t(341 * k >> 8); })},
        {"squashed, all visible", buildSquashedMap, 10, 30, 64, 0, 320, true, 10,
         upTo(20, [](int k) { return int16_t(819 * k >> 8); })},
        {"squashed, wholly below", buildSquashedMap, 210, 250, 64, 0, 200, true, 199, {0}},
        {"squashed, wholly above", buildSquashedMap, -50, -10, 64, 0, 200, true, 0, {0}},
    };
    // A fresh map per case keeps one builder's writes out of the next comparison.
    for (const MapCase& c : cases) {
        ScreenMap map;
        map.fill(unmapped);
        EXPECT_EQ(c.build(map, c.start, c.end, c.size, c.low, c.high), c.result) << c.name;
        EXPECT_EQ(map, expectedMap(c)) << c.name;
    }
}
