/*
 * Checks drawRingSprite by wrapping a picture in a RingSprite centred on (x, y) with half extents,
 * and drawing it onto a screen buffer pre-filled with a marker value. Results are read back per
 * pixel, or as a count of pixels that no longer hold the marker. Between them the cases cover
 * stretching, colour 0 left see-through, clipping at the screen's edges, the falling and bouncing
 * treatments of the bottom edge, and pictures with nothing to draw.
 */
#include "scenes/rings/ring_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/display.h"

namespace {

// Marks pixels never written; changed() counts any other value, so these pictures avoid colour 99,
// which would go uncounted.
constexpr uint8_t untouched = 99;

struct Drawn {
    std::vector<uint8_t> screen = std::vector<uint8_t>(screenBytes, untouched);
    uint8_t at(int column, int row) const { return screen[row * screenWidth + column]; }
    int changed() const {
        int count = 0;
        for (uint8_t v : screen) count += v != untouched;
        return count;
    }
};

// Only the picture's data pointer goes into the sprite, so the vector must outlive the call; each
// call starts from a freshly marked screen.
Drawn draw(const std::vector<uint8_t>& picture, int16_t width, int16_t height, int16_t x, int16_t y,
           int16_t halfWidth, int16_t halfHeight, uint8_t bouncing) {
    Drawn drawn;
    RingSprite sprite;
    sprite.pixels = picture.data();
    sprite.width = width;
    sprite.height = height;
    sprite.x = x;
    sprite.y = y;
    sprite.halfWidth = halfWidth;
    sprite.halfHeight = halfHeight;
    sprite.bouncing = bouncing;
    RingCanvas canvas{drawn.screen.data()};
    drawRingSprite(sprite, canvas);
    return drawn;
}

// Picture pixel (column, row) holds row x width + column + 1, or 0 where asked.
std::vector<uint8_t> numbered(int width, int height) {
    // Pixel i holds i + 1 cut to a byte, so none is 0 until a test clears one.
    std::vector<uint8_t> pixels(width * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i + 1);
    return pixels;
}

}  // namespace

TEST(DrawRingSprite, StretchesThePictureOverTheBoxAndSkipsColourZero) {
    std::vector<uint8_t> picture = numbered(4, 4);
    picture[5] = 0;  // column 1, row 1: transparent
    // A box of 8 by 8 from (16, 16): each picture pixel covers 2 by 2 screen pixels.
    const Drawn drawn = draw(picture, 4, 4, 20, 20, 4, 4, 0);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Halving the screen offset picks the picture pixel: screen offset 5 reads picture
            // column 2.
            const uint8_t colour = picture[(row / 2) * 4 + column / 2];
            EXPECT_EQ(drawn.at(16 + column, 16 + row), colour == 0 ? untouched : colour)
                << column << "," << row;
        }
    }
    // The cleared pixel hides one 2 by 2 block, so 4 of the 64 keep the marker.
    EXPECT_EQ(drawn.changed(), 64 - 4);
}

TEST(DrawRingSprite, NeverDrawsTheLastRowOrColumnOfTheScreen) {
    const std::vector<uint8_t> picture(64, 7);
    // 315 plus or minus 10 and 195 plus or minus 10 put the box at columns 305..324 and rows
    // 185..204, past both edges.
    const Drawn drawn = draw(picture, 8, 8, 315, 195, 10, 10, 0);
    EXPECT_EQ(drawn.at(305, 185), 7);
    EXPECT_EQ(drawn.at(318, 198), 7);
    EXPECT_EQ(drawn.changed(), 14 * 14);  // columns 305..318, rows 185..198
}

TEST(DrawRingSprite, AFallingSpriteIsCutAtTheBottomABouncingOneSquashedIntoWhatIsLeft) {
    // Ten rows, row r coloured r + 1; the box spans rows 190..210.
    const std::vector<uint8_t> picture = numbered(1, 10);
    struct Case {
        uint8_t bouncing;
        std::vector<uint8_t> rows190to198;
    };
    for (const Case& c : {Case{0, {1, 1, 2, 2, 3, 3, 4, 4, 5}},  // stretched over 20 rows, cut
                          Case{1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
        // x 100 with halfWidth 10 spans columns 90..109, the 20 that changed() counts per row;
        // column 95 samples the single picture column.
        const Drawn drawn = draw(picture, 1, 10, 100, 200, 10, 10, c.bouncing);
        std::vector<uint8_t> rows;
        for (int row = 190; row < 199; ++row) rows.push_back(drawn.at(95, row));
        EXPECT_EQ(rows, c.rows190to198) << int{c.bouncing};
        // Both treatments fill only rows 190..198, because row 199 is never drawn.
        EXPECT_EQ(drawn.changed(), 9 * 20) << int{c.bouncing};
    }
}

TEST(DrawRingSprite, DrawsNothingOffScreenOrFromAPictureWithoutPixels) {
    const std::vector<uint8_t> picture(64, 7);
    struct Case {
        const char* name;
        int16_t width, height, x, y;
        uint8_t bouncing;
    };
    for (const Case& c : {Case{"falling, wholly above", 8, 8, 100, -30, 0},
                          Case{"falling, wholly below", 8, 8, 100, 230, 0},
                          Case{"falling, wholly right", 8, 8, 340, 100, 0},
                          Case{"bouncing, wholly below", 8, 8, 100, 230, 1},
                          Case{"bouncing, wholly left", 8, 8, -30, 100, 1},
                          Case{"no columns", 0, 8, 100, 100, 0}, Case{"no rows", 8, 0, 100, 100, 1},
                          // 40000 columns in the file read as a negative 16-bit width
                          Case{"too wide for the record", -25536, 1, 100, 100, 0}}) {
        // The half extents stay 10 throughout: y -30 puts the box at rows -40..-20, and x 340 puts
        // it at columns 330..349.
        EXPECT_EQ(draw(picture, c.width, c.height, c.x, c.y, 10, 10, c.bouncing).changed(), 0)
            << c.name;
    }
}
