// floorlog.vek, 320x50: the lettering over the floor scene's horizon. It is drawn only with
// entries 200 to 255, the part of the palette the floor's distance bands leave free; entry 200 is
// the black around the letters.
#include <cstdint>

#include "data/quantize.h"
#include "data/show_pictures.h"
#include "data/text_effects.h"
#include "data/text_render.h"

namespace {

constexpr int width = 320;
constexpr int height = 50;
constexpr int firstEntry = 200;

// 200 black, 201..230 the lettering's gold, 231..255 the violet glow around it.
Palette logoPalette() {
    const GradientStop gold[] = {
        {0, {50, 20, 0}}, {110, {200, 120, 20}}, {200, {255, 220, 110}}, {255, {255, 255, 235}}};
    const GradientStop glow[] = {{0, {12, 0, 24}}, {150, {90, 20, 150}}, {255, {220, 120, 255}}};
    Palette palette{};
    const auto put = [&palette](int entry, Rgb colour) {
        palette[static_cast<size_t>(entry) * 3] = colour.r >> 2;
        palette[static_cast<size_t>(entry) * 3 + 1] = colour.g >> 2;
        palette[static_cast<size_t>(entry) * 3 + 2] = colour.b >> 2;
    };
    for (int i = 0; i < 30; ++i) put(201 + i, gradientAt(gold, i * 255 / 29));
    for (int i = 0; i < 25; ++i) put(231 + i, gradientAt(glow, i * 255 / 24));
    return palette;
}

}  // namespace

Picture makeFloorLogoPicture() {
    Canvas image = makeCanvas(width, height, Rgb{});
    constexpr int margin = 6;
    const Mask title =
        renderTextFitting("FRELKFEST", TextStyle{serifBoldFont, 40, 4, margin}, 290);
    const int left = centredLeft(width, title);
    const int top = (height - title.height) / 2;
    addTextGlow(image, title, left, top, 4, Rgb{150, 50, 230}, 200);
    paintTextOutline(image, title, left, top, 1, Rgb{40, 10, 0});
    // Polished metal: dark at the waist where the horizon would reflect.
    const GradientStop metal[] = {{0, {255, 255, 235}},
                                  {90, {255, 200, 80}},
                                  {128, {120, 60, 10}},
                                  {150, {200, 120, 20}},
                                  {255, {255, 230, 140}}};
    paintGradientText(image, title, left, top, margin, metal);
    return toPicture(image, logoPalette(), firstEntry);
}
