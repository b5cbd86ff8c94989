/*
 * Converts an RGBA image into a palette-indexed Picture and back. convertToPicture checks the size
 * and notes whether any pixel is see-through. planPalette then fixes which entries opaque pixels
 * may use: base-palette entries kept as they are, plus free entries filled by reduceColours from a
 * histogram of the remaining colours. NearestEntry maps each opaque pixel to one of those
 * candidates, either plainly, with an ordered offset, or with error diffusion. See-through pixels
 * stay at the zero the pixel buffer starts with, and pictureToImage widens each pixel's palette
 * colour back to 8 bits.
 */
#include "vektool/picture_conversion.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "vektool/colour_reduction.h"

namespace {

constexpr uint8_t opaqueFrom = 128;
constexpr int maxSide = 65535;
// A 4x4 Bayer threshold matrix holding each of 0 to 15 once.
constexpr int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Ordered dither reach, in 8-bit units either way: about four DAC steps from end to end.
constexpr int orderedSpread = 16;

struct Candidate {
    uint8_t entry;
    Colour6 colour;
};

Colour6 paletteColour(const Palette& palette, int entry) {
    const size_t at = static_cast<size_t>(entry) * 3;
    return Colour6{palette[at], palette[at + 1], palette[at + 2]};
}

void setPaletteColour(Palette& palette, int entry, Colour6 colour) {
    const size_t at = static_cast<size_t>(entry) * 3;
    palette[at] = colour.r;
    palette[at + 1] = colour.g;
    palette[at + 2] = colour.b;
}

// Packs a 6-bit colour into 18 bits, which is why the caches below have 1 << 18 slots; components
// must be below 64.
uint32_t keyOf(const Colour6& colour) {
    return (uint32_t{colour.r} << 12) | (uint32_t{colour.g} << 6) | colour.b;
}

// Clamping first matters because ordered dither offsets can push a value outside 0..255.
Colour6 narrowed(int r8, int g8, int b8) {
    return Colour6{narrowComponent(static_cast<uint8_t>(std::clamp(r8, 0, 255))),
                   narrowComponent(static_cast<uint8_t>(std::clamp(g8, 0, 255))),
                   narrowComponent(static_cast<uint8_t>(std::clamp(b8, 0, 255)))};
}

// Nearest candidate, remembered per 6-bit colour: pictures repeat their colours a lot.
class NearestEntry {
public:
    // A cache slot of -1 means that colour has not been looked up yet.
    explicit NearestEntry(std::vector<Candidate> candidates)
        : candidates_(std::move(candidates)), cache_(size_t{1} << 18, -1) {}

    // The entry showing exactly this 8-bit colour, if any: such pixels are never dithered.
    const Candidate* exactly(const uint8_t* rgb) {
        const Colour6 colour = narrowed(rgb[0], rgb[1], rgb[2]);
        const Candidate& candidate = of(colour);
        // Only a pixel whose 8-bit values survive the round trip through 6 bits counts: 255
        // narrows to 63 and widens back to 255, while 254 also narrows to 63 and so does not
        // match.
        const bool same = candidate.colour == colour && widenComponent(colour.r) == rgb[0] &&
                          widenComponent(colour.g) == rgb[1] && widenComponent(colour.b) == rgb[2];
        return same ? &candidate : nullptr;
    }

    // Each colour's first lookup runs a linear search and stores the result in the cache. Ties go
    // to the earlier candidate, which after planPalette's sort is the lower entry number. The
    // candidate list must not be empty.
    const Candidate& of(const Colour6& colour) {
        int32_t& cached = cache_[keyOf(colour)];
        if (cached < 0) {
            int bestDistance = INT_MAX;
            for (size_t i = 0; i < candidates_.size(); ++i) {
                const Colour6& c = candidates_[i].colour;
                const int distance = colourDistance(c.r - colour.r, c.g - colour.g, c.b - colour.b);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    cached = static_cast<int32_t>(i);
                }
            }
        }
        return candidates_[static_cast<size_t>(cached)];
    }

private:
    std::vector<Candidate> candidates_;
    std::vector<int32_t> cache_;
};

void checkSize(const RgbaImage& image) {
    if (image.width == 0 || image.height == 0 || image.width > maxSide ||
        image.height > maxSide || uint64_t{image.width} * image.height > maxSide) {
        throw std::invalid_argument(std::to_string(image.width) + "x" +
                                    std::to_string(image.height) +
                                    " does not fit a .vek picture: it holds 1 to 65535 pixels");
    }
}

bool opaqueAt(const RgbaImage& image, size_t pixel) {
    return image.rgba[pixel * 4 + 3] >= opaqueFrom;
}

Colour6 colourAt(const RgbaImage& image, size_t pixel) {
    return narrowed(image.rgba[pixel * 4], image.rgba[pixel * 4 + 1], image.rgba[pixel * 4 + 2]);
}

// The opaque pixels' colours in order of first appearance, leaving out those a fixed entry
// already shows exactly.
std::vector<ColourCount> histogramOf(const RgbaImage& image,
                                     const std::vector<Candidate>& fixedCandidates) {
    // Each 6-bit colour's slot is -1 until seen, then holds its index in the histogram. INT32_MAX
    // marks the colours of fixed entries, so the match is on narrowed 6-bit colours, and pixels of
    // those colours are not counted.
    std::vector<int32_t> slot(size_t{1} << 18, -1);
    for (const Candidate& fixed : fixedCandidates) slot[keyOf(fixed.colour)] = INT32_MAX;
    std::vector<ColourCount> histogram;
    const size_t pixels = size_t{image.width} * image.height;
    for (size_t pixel = 0; pixel < pixels; ++pixel) {
        if (!opaqueAt(image, pixel)) continue;
        const Colour6 colour = colourAt(image, pixel);
        int32_t& at = slot[keyOf(colour)];
        if (at == INT32_MAX) continue;
        if (at < 0) {
            at = static_cast<int32_t>(histogram.size());
            histogram.push_back(ColourCount{colour, 0});
        }
        ++histogram[static_cast<size_t>(at)].count;
    }
    return histogram;
}

struct PalettePlan {
    Palette palette;
    std::vector<Candidate> candidates;  // the entries opaque pixels may take, by entry number
};

PalettePlan planPalette(const RgbaImage& image, const ConversionOptions& options,
                        bool transparent) {
    // Without a base palette the plan starts from a default Palette, and no entry counts as fixed
    // whatever fixedEntries says.
    PalettePlan plan{options.basePalette.value_or(Palette{}), {}};
    const auto fixed = [&options](int entry) {
        return options.basePalette.has_value() && options.fixedEntries.contains(entry);
    };
    // Entry 0 becomes black for see-through pixels unless the base palette fixes it.
    if (transparent && !fixed(0)) setPaletteColour(plan.palette, 0, Colour6{});
    std::vector<Candidate> fixedCandidates;
    std::vector<int> freeEntries;
    // drawWith is clipped to 0..255, and fixed entries outside it do not become candidates.
    // Example: drawWith 16..31 with fixedEntries 16..19 gives four fixed candidates and twelve
    // free entries, so reduceColours is asked for at most twelve colours.
    for (int entry = std::max(options.drawWith.first, 0);
         entry <= std::min(options.drawWith.last, 255); ++entry) {
        if (transparent && entry == 0) continue;
        if (fixed(entry)) {
            fixedCandidates.push_back(
                Candidate{static_cast<uint8_t>(entry), paletteColour(plan.palette, entry)});
        } else {
            freeEntries.push_back(entry);
        }
    }
    if (fixedCandidates.empty() && freeEntries.empty()) {
        throw std::invalid_argument("no palette entry is left to draw the picture with");
    }
    const std::vector<Colour6> colours =
        reduceColours(histogramOf(image, fixedCandidates), freeEntries.size());
    for (size_t i = 0; i < freeEntries.size(); ++i) {
        // Free entries beyond the colours reduceColours returned are set to black and left out of
        // the candidates, so no pixel maps to them.
        const Colour6 colour = i < colours.size() ? colours[i] : Colour6{};
        setPaletteColour(plan.palette, freeEntries[i], colour);
        if (i < colours.size()) {
            fixedCandidates.push_back(Candidate{static_cast<uint8_t>(freeEntries[i]), colour});
        }
    }
    plan.candidates = std::move(fixedCandidates);
    // Sorting by entry number makes nearest-colour ties fall to the lowest entry.
    std::sort(plan.candidates.begin(), plan.candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.entry < b.entry; });
    return plan;
}

void mapPlain(const RgbaImage& image, NearestEntry& nearest, Dither dither,
              std::vector<uint8_t>& pixels) {
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            const size_t pixel = size_t{y} * image.width + x;
            if (!opaqueAt(image, pixel)) continue;
            // The offset is bayer * 2 - 15, from -15 to +15: cell value 0 gives -15 and 15 gives
            // +15. The same amount goes on all three channels.
            const int offset = dither == Dither::ordered
                                   ? (bayer4[y & 3][x & 3] * 2 - 15) * orderedSpread / 16
                                   : 0;
            const uint8_t* rgb = &image.rgba[pixel * 4];
            // A pixel an entry shows exactly gets that entry with no offset added.
            const Candidate* exact = nearest.exactly(rgb);
            pixels[pixel] =
                exact
                    ? exact->entry
                    : nearest.of(narrowed(rgb[0] + offset, rgb[1] + offset, rgb[2] + offset)).entry;
        }
    }
}

// Floyd-Steinberg in serpentine order, errors in 1/16 of an 8-bit step; see-through pixels
// neither take nor pass on error.
void mapDiffused(const RgbaImage& image, NearestEntry& nearest, std::vector<uint8_t>& pixels) {
    const size_t width = image.width;
    // One pixel of padding on each side, hence width + 2 and the x + 1 index, lets error go one
    // pixel past either edge without a bounds check; what lands there is dropped.
    std::vector<int32_t> current((width + 2) * 3, 0);
    std::vector<int32_t> next((width + 2) * 3, 0);
    for (uint32_t y = 0; y < image.height; ++y) {
        // next collects the following row's error from scratch; after the swap at the row's end it
        // becomes current.
        std::fill(next.begin(), next.end(), 0);
        // Odd rows run right to left, and ahead points in the direction of travel, so the 7/16
        // share always goes to the next pixel visited.
        const bool leftward = (y & 1) != 0;
        for (size_t step = 0; step < width; ++step) {
            const size_t x = leftward ? width - 1 - step : step;
            const size_t pixel = size_t{y} * width + x;
            if (!opaqueAt(image, pixel)) continue;
            int32_t* error = &current[(x + 1) * 3];
            int wanted[3];
            for (int c = 0; c < 3; ++c) {
                // Stored error is in sixteenths and is divided, toward zero, when applied: 23 adds
                // 1.
                wanted[c] = std::clamp(image.rgba[pixel * 4 + c] + error[c] / 16, 0, 255);
            }
            const Candidate* exact = nearest.exactly(&image.rgba[pixel * 4]);
            const Candidate& chosen =
                exact ? *exact : nearest.of(narrowed(wanted[0], wanted[1], wanted[2]));
            pixels[pixel] = chosen.entry;
            const uint8_t shown[3] = {widenComponent(chosen.colour.r),
                                      widenComponent(chosen.colour.g),
                                      widenComponent(chosen.colour.b)};
            const ptrdiff_t ahead = leftward ? -3 : 3;
            for (int c = 0; c < 3; ++c) {
                // Error is measured from the clamped wanted value, so whatever the clamp cut off
                // is not carried on. Example: wanted 100 shown as 97 leaves 3, adding 21 ahead, 9
                // below behind, 15 below and 3 below ahead. An exact pixel, chosen without its
                // incoming error, still passes that error on.
                const int32_t left = wanted[c] - shown[c];
                int32_t* here = &current[(x + 1) * 3 + c];
                int32_t* below = &next[(x + 1) * 3 + c];
                here[ahead] += left * 7;
                below[-ahead] += left * 3;
                below[0] += left * 5;
                below[ahead] += left;
            }
        }
        std::swap(current, next);
    }
}

}  // namespace

Picture convertToPicture(const RgbaImage& image, const ConversionOptions& options) {
    checkSize(image);
    const size_t pixelCount = size_t{image.width} * image.height;
    bool transparent = false;
    // Scanning stops at the first see-through pixel.
    for (size_t pixel = 0; pixel < pixelCount && !transparent; ++pixel) {
        transparent = !opaqueAt(image, pixel);
    }
    PalettePlan plan = planPalette(image, options, transparent);
    // The casts hold because checkSize has bounded both sides by 65535.
    Picture picture{static_cast<uint16_t>(image.width), static_cast<uint16_t>(image.height),
                    plan.palette, std::vector<uint8_t>(pixelCount, 0)};
    NearestEntry nearest(std::move(plan.candidates));
    if (options.dither == Dither::floydSteinberg) {
        mapDiffused(image, nearest, picture.pixels);
    } else {
        mapPlain(image, nearest, options.dither, picture.pixels);
    }
    return picture;
}

RgbaImage pictureToImage(const Picture& picture, bool zeroTransparent) {
    RgbaImage image{picture.width, picture.height, {}};
    image.rgba.reserve(picture.pixels.size() * 4);
    for (const uint8_t entry : picture.pixels) {
        // Palette components are read as 6-bit values, three bytes an entry.
        const size_t at = size_t{entry} * 3;
        image.rgba.push_back(widenComponent(picture.palette[at]));
        image.rgba.push_back(widenComponent(picture.palette[at + 1]));
        image.rgba.push_back(widenComponent(picture.palette[at + 2]));
        // Only entry 0 becomes see-through, and only when asked; every other pixel is opaque.
        image.rgba.push_back(zeroTransparent && entry == 0 ? 0 : 255);
    }
    return image;
}
