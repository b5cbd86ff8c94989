/*
 * Coverage masks are row-major byte grids that read 0 outside their bounds. blurMask and
 * dilateMask each return a new mask the same size as their input. addMask and paintMask put a mask
 * onto a canvas at an offset, letting the canvas's pixel functions handle anything outside it.
 */
#include "data/mask.h"

#include <algorithm>

namespace {

// One box pass along rows (step 1) or columns (step width), running sum so the cost does not
// grow with the radius.
void boxPass(const Mask& in, Mask& out, int radius, bool alongRows) {
    const int lines = alongRows ? in.height : in.width;
    const int length = alongRows ? in.width : in.height;
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        // Positions past either end count as 0, so a blur fades toward the border instead of
        // repeating edge pixels.
        const auto at = [&](int i) {
            if (i < 0 || i >= length) return 0;
            return static_cast<int>(alongRows ? maskAt(in, i, line) : maskAt(in, line, i));
        };
        int sum = 0;
        // This primes the window centred on position 0. After each write, the next line slides it
        // one step by adding the entry that enters and removing the one that leaves.
        for (int i = -radius; i <= radius; ++i) sum += at(i);
        for (int i = 0; i < length; ++i) {
            const int x = alongRows ? i : line;
            const int y = alongRows ? line : i;
            out.coverage[static_cast<size_t>(y) * out.width + x] =
                static_cast<uint8_t>((sum + window / 2) / window);
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

}  // namespace

Mask makeMask(int width, int height) {
    return Mask{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
}

uint8_t maskAt(const Mask& mask, int x, int y) {
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return 0;
    return mask.coverage[static_cast<size_t>(y) * mask.width + x];
}

Mask blurMask(const Mask& mask, int radius) {
    // a starts as a copy and b is scratch. Each row pass writes b and each column pass writes back
    // to a, so the result ends in a. Radius 0 gives window 1 and an unchanged copy.
    Mask a = mask;
    Mask b = makeMask(mask.width, mask.height);
    for (int pass = 0; pass < 2; ++pass) {
        boxPass(a, b, radius, true);
        boxPass(b, a, radius, false);
    }
    return a;
}

Mask dilateMask(const Mask& mask, int radius) {
    Mask out = makeMask(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            uint8_t best = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    // This is a disc, not a square. For example, radius 1 reaches the four direct
                    // neighbours but not the corners.
                    if (dx * dx + dy * dy <= radius * radius) {
                        best = std::max(best, maskAt(mask, x + dx, y + dy));
                    }
                }
            }
            out.coverage[static_cast<size_t>(y) * mask.width + x] = best;
        }
    }
    return out;
}

void addMask(Canvas& image, const Mask& mask, int left, int top, Rgb colour, int strength) {
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const int cover = mask.coverage[static_cast<size_t>(y) * mask.width + x];
            // Strength 255 adds the coverage unchanged, and strength 128 adds about half of it.
            addPixel(image, left + x, top + y, colour, cover * strength / 255);
        }
    }
}
