// Where the 4:3 picture goes in a window, and the sizes of the two scaling stages. Pure integer
// arithmetic, so the presenter and its tests agree to the pixel.
#pragma once

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest 4:3 rectangle centred in `output`; the rest stays black.
PixelRect pictureRect(PixelSize output);

// The nearest-neighbour stage: `frame` enlarged by the largest whole factor per axis that still
// fits `picture` (at least 1). Linear filtering then only has to cover the last fraction, so every
// source pixel keeps the same width and its edges stay sharp.
PixelSize sharpStageSize(PixelSize frame, PixelSize picture);

// The largest whole multiple of 640x480 that fits in `usable` with 64 pixels to spare each way for
// the window's frame and title bar (at least 640x480). A common 1920x1080 desktop, about 1040
// pixels high without its panel, gets 1280x960.
PixelSize defaultWindowSize(PixelSize usable);
