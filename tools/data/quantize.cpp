/*
 * Converts a drawn Canvas into an indexed Picture through vektool's own conversion. Each pixel is
 * copied into an RGBA image with alpha 255, then convertToPicture quantises it with an ordered
 * dither. It uses either a palette it builds itself, starting from an all-zero base, or the
 * palette the caller supplies.
 */
#include "data/quantize.h"

#include "vektool/picture_conversion.h"

namespace {

RgbaImage opaqueImage(const Canvas& image) {
    RgbaImage rgba{static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height), {}};
    rgba.rgba.reserve(image.pixels.size() * 4);
    for (const Rgb& pixel : image.pixels) {
        rgba.rgba.insert(rgba.rgba.end(), {pixel.r, pixel.g, pixel.b, 255});
    }
    return rgba;
}

}  // namespace

Picture toPicture(const Canvas& image, int firstEntry) {
    ConversionOptions options;
    options.drawWith = {firstEntry, 255};
    options.basePalette = Palette{};
    // Only this overload sets fixedEntries and a zeroed base palette; the other takes its base
    // entries from the given palette.
    options.fixedEntries = {0, 0};
    options.dither = Dither::ordered;
    return convertToPicture(opaqueImage(image), options);
}

Picture toPicture(const Canvas& image, const Palette& palette, int firstEntry) {
    ConversionOptions options;
    options.drawWith = {firstEntry, 255};
    options.basePalette = palette;
    options.dither = Dither::ordered;
    return convertToPicture(opaqueImage(image), options);
}
