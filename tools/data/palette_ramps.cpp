/*
 * Builds a 256-entry palette from colour ramps. Entry 0 stays zero and the ramps fill entries 1 to
 * 255 consecutively. Each ramp's stops become a gradient that is sampled once per entry.
 */
#include "data/palette_ramps.h"

#include <stdexcept>
#include <string>

Palette buildPalette(std::span<const Ramp> ramps) {
    int total = 0;
    for (const Ramp& ramp : ramps) total += ramp.count;
    if (total != 255) {
        throw std::invalid_argument("palette ramps cover " + std::to_string(total) +
                                    " entries, not 255");
    }
    Palette palette{};
    int entry = 1;
    for (const Ramp& ramp : ramps) {
        std::vector<GradientStop> stops;
        const int segments = static_cast<int>(ramp.stops.size()) - 1;
        for (int i = 0; i <= segments; ++i) {
            // Stop positions are in 256ths of an entry. For example, a ramp of count 5 with three
            // stops places them at 0, 512 and 1024, which are its entries 0, 2 and 4. A lone stop
            // sits at 0.
            stops.push_back(GradientStop{segments == 0 ? 0 : i * (ramp.count - 1) * 256 / segments,
                                         ramp.stops[static_cast<size_t>(i)]});
        }
        for (int i = 0; i < ramp.count; ++i, ++entry) {
            // i * 256 lands exactly on entry i of the ramp's own gradient.
            const Rgb colour = gradientAt(stops, i * 256);
            // The DAC takes 6 bits a component.
            palette[static_cast<size_t>(entry) * 3] = colour.r >> 2;
            palette[static_cast<size_t>(entry) * 3 + 1] = colour.g >> 2;
            palette[static_cast<size_t>(entry) * 3 + 2] = colour.b >> 2;
        }
    }
    return palette;
}

Palette buildPalette(std::initializer_list<Ramp> ramps) {
    return buildPalette(std::span<const Ramp>(ramps.begin(), ramps.size()));
}
