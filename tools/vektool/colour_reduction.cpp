/*
 * Reduces a histogram of 6-bit colours to at most a given number of colours by median cut followed
 * by a few refinement rounds. The histogram is copied, and each Box is an index range into that
 * copy together with its pixel total and its weighted longest side. splitBox sorts only inside one
 * box's range, so the other boxes' ranges stay valid. reduceColours keeps splitting the box
 * pickBox chooses until the count is reached or no box has two colours. It then takes each box's
 * count-weighted mean and hands those means to refine, which moves each one to the mean of the
 * histogram entries nearest to it.
 */
#include "vektool/colour_reduction.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Each round reassigns every histogram entry to its nearest palette colour and re-averages; the
// palette's size never changes.
constexpr int refineRounds = 4;
// Channel weights to compare box sides with, the square roots of the distance weights, times 10.
constexpr std::array<int, 3> sideWeight = {17, 20, 14};

uint8_t component(const Colour6& colour, int channel) {
    return channel == 0 ? colour.r : channel == 1 ? colour.g : colour.b;
}

struct Box {
    size_t begin;  // into the working histogram
    size_t end;
    uint64_t pixels;
    int longestChannel;
    int longestSide;  // weighted; 0 when the box holds one colour
};

// Sums the pixel counts and finds each channel's range; the strict comparison gives ties to the
// lower channel, red first. Example: red 10..20, green 5..5 and blue 0..30 weigh 170, 0 and 420,
// so blue is the longest side at 420.
Box measureBox(const std::vector<ColourCount>& colours, size_t begin, size_t end) {
    Box box{begin, end, 0, 0, 0};
    std::array<int, 3> low = {63, 63, 63};
    std::array<int, 3> high = {0, 0, 0};
    for (size_t i = begin; i < end; ++i) {
        box.pixels += colours[i].count;
        for (int channel = 0; channel < 3; ++channel) {
            const int value = component(colours[i].colour, channel);
            low[channel] = std::min(low[channel], value);
            high[channel] = std::max(high[channel], value);
        }
    }
    for (int channel = 0; channel < 3; ++channel) {
        const int side = (high[channel] - low[channel]) * sideWeight[channel];
        if (side > box.longestSide) {
            box.longestSide = side;
            box.longestChannel = channel;
        }
    }
    return box;
}

// The box that most needs cutting: many pixels spread over a long side. Ties go to the first.
size_t pickBox(const std::vector<Box>& boxes) {
    // Starting at boxes.size() with a zero score means no box is picked when every box holds a
    // single colour, which reduceColours takes as the signal to stop.
    size_t best = boxes.size();
    uint64_t bestScore = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const uint64_t score = boxes[i].pixels * static_cast<uint64_t>(boxes[i].longestSide);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void splitBox(std::vector<ColourCount>& colours, std::vector<Box>& boxes, size_t which) {
    const Box box = boxes[which];
    const int first = box.longestChannel;
    // Sorting on all three channels keeps the order, and so the result, fully determined.
    std::sort(colours.begin() + static_cast<ptrdiff_t>(box.begin),
              colours.begin() + static_cast<ptrdiff_t>(box.end),
              [first](const ColourCount& a, const ColourCount& b) {
                  for (int k = 0; k < 3; ++k) {
                      const int channel = (first + k) % 3;
                      const int x = component(a.colour, channel);
                      const int y = component(b.colour, channel);
                      if (x != y) return x < y;
                  }
                  return false;
              });
    // A box picked for cutting has a nonzero side and so at least two entries; starting at begin +
    // 1 and going no further than end - 1 leaves both halves non-empty. Entries join the lower
    // half until it holds at least half the pixels: counts 5,1,1,1 cut after the first entry, and
    // counts 1,1,1,1 after the second.
    size_t cut = box.begin + 1;
    uint64_t below = colours[box.begin].count;
    while (cut < box.end - 1 && below * 2 < box.pixels) below += colours[cut++].count;
    // The lower half takes the old box's place and the upper half goes to the end, so box order,
    // and with it palette order, depends only on the histogram.
    boxes[which] = measureBox(colours, box.begin, cut);
    boxes.push_back(measureBox(colours, cut, box.end));
}

// Weighted nearest palette colour; ties go to the lowest index.
size_t nearest(const std::vector<Colour6>& palette, const Colour6& colour) {
    size_t best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int distance = colourDistance(palette[i].r - colour.r, palette[i].g - colour.g,
                                            palette[i].b - colour.b);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// sums holds the three channel totals weighted by pixel count, then the pixel total, which must be
// nonzero; halves round up, so red 130 over 4 pixels gives (130 + 2) / 4 = 33.
Colour6 roundedMean(const std::array<uint64_t, 4>& sums) {
    const auto mean = [&sums](int channel) {
        return static_cast<uint8_t>((sums[channel] + sums[3] / 2) / sums[3]);
    };
    return Colour6{mean(0), mean(1), mean(2)};
}

void refine(const std::vector<ColourCount>& colours, std::vector<Colour6>& palette) {
    for (int round = 0; round < refineRounds; ++round) {
        std::vector<std::array<uint64_t, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const ColourCount& entry : colours) {
            auto& sum = sums[nearest(palette, entry.colour)];
            sum[0] += uint64_t{entry.colour.r} * entry.count;
            sum[1] += uint64_t{entry.colour.g} * entry.count;
            sum[2] += uint64_t{entry.colour.b} * entry.count;
            sum[3] += entry.count;
        }
        for (size_t i = 0; i < palette.size(); ++i) {
            // A palette colour that no entry is nearest to keeps its value.
            if (sums[i][3] != 0) palette[i] = roundedMean(sums[i]);
        }
    }
}

}  // namespace

std::vector<Colour6> reduceColours(const std::vector<ColourCount>& histogram, size_t maxColours) {
    std::vector<Colour6> palette;
    // This also covers an empty histogram, which gives an empty palette whatever maxColours is.
    if (histogram.size() <= maxColours) {
        for (const ColourCount& entry : histogram) palette.push_back(entry.colour);
        return palette;
    }
    // More colours than room, and no room at all, gives no colours.
    if (maxColours == 0) return palette;
    std::vector<ColourCount> colours = histogram;
    std::vector<Box> boxes = {measureBox(colours, 0, colours.size())};
    while (boxes.size() < maxColours) {
        const size_t which = pickBox(boxes);
        // Every box holds one colour, so further cuts would change nothing.
        if (which == boxes.size()) break;
        splitBox(colours, boxes, which);
    }
    for (const Box& box : boxes) {
        std::array<uint64_t, 4> sums = {0, 0, 0, 0};
        for (size_t i = box.begin; i < box.end; ++i) {
            sums[0] += uint64_t{colours[i].colour.r} * colours[i].count;
            sums[1] += uint64_t{colours[i].colour.g} * colours[i].count;
            sums[2] += uint64_t{colours[i].colour.b} * colours[i].count;
            sums[3] += colours[i].count;
        }
        palette.push_back(roundedMean(sums));
    }
    refine(colours, palette);
    return palette;
}
