/*
 * Integer layout arithmetic: pictureRect centres the 4:3 rectangle, sharpStageSize picks whole
 * scale factors for the frame inside it, and defaultWindowSize picks the starting window size.
 */
#include "hosts/sdl/picture_geometry.h"

#include <algorithm>

PixelRect pictureRect(PixelSize output) {
    // Aspect is compared by cross-multiplying, with no division. A 1920x1080 output is wider than
    // 4:3, so the picture is 1440x1080 at x 240.
    if (output.width * 3 >= output.height * 4) {
        const int width = output.height * 4 / 3;
        return {(output.width - width) / 2, 0, width, output.height};
    }
    const int height = output.width * 3 / 4;
    return {0, (output.height - height) / 2, output.width, height};
}

PixelSize sharpStageSize(PixelSize frame, PixelSize picture) {
    const int factorX = std::max(1, picture.width / frame.width);
    const int factorY = std::max(1, picture.height / frame.height);
    return {frame.width * factorX, frame.height * factorY};
}

PixelSize defaultWindowSize(PixelSize usable) {
    constexpr int frameAllowance = 64;
    const int factor = std::max(
        1, std::min((usable.width - frameAllowance) / 640, (usable.height - frameAllowance) / 480));
    return {640 * factor, 480 * factor};
}
