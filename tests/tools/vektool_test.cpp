// vektool: PNG to .vek and back through the real executable, and the palette options the scenes'
// pictures need, on small pictures made here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "formats/png.h"
#include "formats/vek.h"
#include "support/temp_dir.h"
#include "vektool/colour_reduction.h"
#include "vektool/picture_conversion.h"
#include "vektool/vek_file.h"

namespace {

void writeImage(const std::string& path, const RgbaImage& image, bool withAlpha) {
    std::string error;
    ASSERT_TRUE(writePng(path, image, withAlpha, error)) << error;
}

RgbaImage readImage(const std::string& path) {
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

const std::string vektoolPath = std::string(FRELK_BINARY_DIR) + "/tools/vektool/vektool";

int runVektool(const std::string& arguments, std::string* output = nullptr) {
    std::FILE* pipe = popen((vektoolPath + " " + arguments + " 2>&1").c_str(), "r");
    std::string text;
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void setPixel(RgbaImage& image, uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b,
              uint8_t a = 255) {
    uint8_t* at = &image.rgba[(size_t{y} * image.width + x) * 4];
    at[0] = r;
    at[1] = g;
    at[2] = b;
    at[3] = a;
}

RgbaImage blankImage(uint32_t width, uint32_t height) {
    return RgbaImage{width, height, std::vector<uint8_t>(size_t{width} * height * 4, 255)};
}

// 256 different colours, each component a 6-bit level widened the DAC's way (so exactly
// representable), scattered so neighbours differ.
RgbaImage exactColourImage() {
    RgbaImage image = blankImage(32, 24);
    for (uint32_t i = 0; i < 32 * 24; ++i) {
        const uint32_t colour = (i * 97) % 256;
        setPixel(image, i % 32, i / 32, widenComponent(static_cast<uint8_t>(colour % 64)),
                 widenComponent(static_cast<uint8_t>((colour * 7) % 64)),
                 widenComponent(static_cast<uint8_t>(colour / 4)));
    }
    return image;
}

// A smooth ramp in 8-bit steps that the 6-bit DAC cannot show exactly.
RgbaImage gradientImage() {
    RgbaImage image = blankImage(64, 16);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            setPixel(image, x, y, static_cast<uint8_t>(x * 4 + 1), static_cast<uint8_t>(x * 2),
                     static_cast<uint8_t>(255 - x * 3));
        }
    }
    return image;
}

std::set<uint8_t> entriesOf(const Picture& picture) {
    return {picture.pixels.begin(), picture.pixels.end()};
}

}  // namespace

TEST(Vektool, PngToVekToPngGivesTheSamePictureForAtMost256Colours) {
    TempDir dir;
    const RgbaImage original = exactColourImage();
    writeImage("in.png", original, false);
    ASSERT_EQ(runVektool("frompng in.png picture.vek"), 0);
    ASSERT_EQ(runVektool("topng picture.vek out.png"), 0);
    EXPECT_EQ(readImage("out.png").rgba, original.rgba);
    const Picture picture = readVekFile("picture.vek");
    EXPECT_EQ(entriesOf(picture).size(), 256u);

    // Every dither leaves exact colours alone, and see-through pixels come back see-through.
    // Entry 0 is the see-through one, so a sprite keeps 255 entries for its colours.
    RgbaImage sprite = original;
    for (uint32_t i = 0; i < 32 * 24; ++i) {
        if ((i * 97) % 256 >= 200 || i < 32) setPixel(sprite, i % 32, i / 32, 0, 0, 0, 0);
    }
    for (uint32_t x = 0; x < 32; ++x) setPixel(sprite, x, 1, 0, 0, 0, 255);  // opaque black
    writeImage("sprite.png", sprite, true);
    for (const char* dither : {"none", "ordered", "fs"}) {
        ASSERT_EQ(runVektool(std::string("frompng sprite.png sprite.vek --dither ") + dither), 0);
        ASSERT_EQ(runVektool("topng sprite.vek sprite-out.png --transparent-zero"), 0);
        EXPECT_EQ(readImage("sprite-out.png").rgba, sprite.rgba) << dither;
    }
    const Picture spritePicture = readVekFile("sprite.vek");
    for (uint32_t i = 0; i < 32 * 24; ++i) {
        EXPECT_EQ(spritePicture.pixels[i] == 0, sprite.rgba[i * 4 + 3] == 0) << "pixel " << i;
    }
}

TEST(Vektool, ReducesManyColoursToTheBestFewAndDithersTowardsTheTrueColour) {
    const RgbaImage gradient = gradientImage();
    const auto meanRed = [&gradient](const Picture& picture) {
        double sum = 0;
        for (const uint8_t entry : picture.pixels)
            sum += widenComponent(picture.palette[entry * 3]);
        return sum / static_cast<double>(picture.pixels.size());
    };
    double trueRed = 0;
    for (size_t i = 0; i < gradient.rgba.size(); i += 4) trueRed += gradient.rgba[i];
    trueRed /= static_cast<double>(gradient.rgba.size() / 4);

    ConversionOptions options;
    options.drawWith = {10, 13};  // four colours for 64 shades
    const Picture plain = convertToPicture(gradient, options);
    EXPECT_EQ(entriesOf(plain), (std::set<uint8_t>{10, 11, 12, 13}));
    // Each of the four colours stands for a quarter of the ramp: the first is dark red.
    EXPECT_LT(plain.palette[10 * 3], 20);
    EXPECT_GT(plain.palette[13 * 3], 44);
    for (const Dither dither : {Dither::ordered, Dither::floydSteinberg}) {
        options.dither = dither;
        const Picture dithered = convertToPicture(gradient, options);
        EXPECT_EQ(dithered.pixels, convertToPicture(gradient, options).pixels);  // deterministic
        // Diffusion keeps the picture's mean colour; a plain mapping only roughly.
        if (dither == Dither::floydSteinberg) {
            EXPECT_NEAR(meanRed(dithered), trueRed, 2.0);
        }
        // Where the plain mapping shows one colour a column, the dithered one mixes two.
        int mixedColumns = 0;
        for (int x = 0; x < 64; ++x) {
            std::set<uint8_t> column;
            for (int y = 0; y < 16; ++y) column.insert(dithered.pixels[y * 64 + x]);
            mixedColumns += column.size() > 1 ? 1 : 0;
        }
        EXPECT_GE(mixedColumns, 6);
    }
}

TEST(Vektool, DrawsOnlyWithTheGivenRangeAndKeepsFixedEntries) {
    const RgbaImage gradient = gradientImage();
    Palette base{};
    for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<uint8_t>((i * 5) % 64);

    // The floor logo: entries 200 to 255 only, the floor's 0 to 199 kept as they were.
    ConversionOptions logo;
    logo.drawWith = {200, 255};
    logo.basePalette = base;
    logo.fixedEntries = {0, 199};
    const Picture logoPicture = convertToPicture(gradient, logo);
    const std::set<uint8_t> used = entriesOf(logoPicture);
    EXPECT_GE(*used.begin(), 200);
    EXPECT_GT(used.size(), 40u);
    EXPECT_TRUE(std::equal(base.begin(), base.begin() + 600, logoPicture.palette.begin()));

    // The rings: drawn in the shown sprite's palette, every entry fixed.
    ConversionOptions ring;
    ring.basePalette = base;
    const Picture ringPicture = convertToPicture(gradient, ring);
    EXPECT_EQ(ringPicture.palette, base);
    // Some fixed entries and some free ones: exact matches take the fixed entry.
    ConversionOptions mixed;
    mixed.basePalette = base;
    mixed.fixedEntries = {0, 9};
    mixed.drawWith = {5, 20};
    RgbaImage two = blankImage(2, 1);
    setPixel(two, 0, 0, widenComponent(base[21]), widenComponent(base[22]),
             widenComponent(base[23]));
    setPixel(two, 1, 0, 1, 2, 3);
    const Picture mixedPicture = convertToPicture(two, mixed);
    EXPECT_EQ(mixedPicture.pixels[0], 7);
    EXPECT_EQ(mixedPicture.pixels[1], 10);  // the first free entry takes the new colour
    EXPECT_EQ(mixedPicture.palette[30], 0);
    EXPECT_TRUE(std::equal(base.begin(), base.begin() + 30, mixedPicture.palette.begin()));
    EXPECT_TRUE(std::equal(base.begin() + 63, base.end(), mixedPicture.palette.begin() + 63));

    // Through the command line, with the palette taken from a .vek file.
    TempDir dir;
    writeImage("logo.png", gradient, false);
    writeVek("floor.vek", 1, 1, base, std::vector<uint8_t>{0});
    ASSERT_EQ(runVektool("frompng logo.png logo.vek --range 200-255 --fixed floor.vek:0-199"), 0);
    EXPECT_EQ(readVekFile("logo.vek").pixels, logoPicture.pixels);
    // A range with nothing left to draw with, once entry 0 is taken by see-through pixels.
    RgbaImage hole = blankImage(1, 1);
    setPixel(hole, 0, 0, 0, 0, 0, 0);
    writeImage("hole.png", hole, true);
    std::string output;
    EXPECT_EQ(runVektool("frompng hole.png hole.vek --range 0-0", &output), 1);
    EXPECT_NE(output.find("no palette entry"), std::string::npos) << output;
}

TEST(Vektool, MedianCutKeepsSmallHistogramsAndSplitsBigOnesDeterministically) {
    std::vector<ColourCount> histogram;
    for (uint8_t i = 0; i < 64; ++i) histogram.push_back({{i, 0, 0}, 1u + i});
    EXPECT_EQ(reduceColours(histogram, 64).size(), 64u);
    EXPECT_EQ(reduceColours(histogram, 64)[5], (Colour6{5, 0, 0}));
    const std::vector<Colour6> eight = reduceColours(histogram, 8);
    EXPECT_EQ(eight.size(), 8u);
    EXPECT_EQ(eight, reduceColours(histogram, 8));
    // Heavier counts at the top of the ramp draw more of the colours there.
    const auto above =
        std::count_if(eight.begin(), eight.end(), [](Colour6 c) { return c.r >= 32; });
    EXPECT_GE(above, 4);
}

TEST(Vektool, InfoPrintsTheHeaderAndWhatIsWrongWithIt) {
    TempDir dir;
    Palette palette{};
    writeVek("good.vek", 4, 2, palette, std::vector<uint8_t>{0, 1, 1, 2, 2, 2, 7, 0});
    std::string output;
    ASSERT_EQ(runVektool("info good.vek", &output), 0);
    EXPECT_EQ(output,
              "good.vek\n"
              "  width         4\n"
              "  height        2\n"
              "  size          8 pixel bytes\n"
              "  file          782 bytes\n"
              "  entries used  4 of 256, from 0 to 7\n");

    std::vector<uint8_t> bytes = encodeVek(4, 2, palette, std::vector<uint8_t>(8, 3));
    bytes[4] = 200;  // size beyond the file
    TempDir::write("short.vek", bytes);
    ASSERT_EQ(runVektool("info short.vek", &output), 0);
    EXPECT_NE(output.find("200 pixel bytes (width x height is 8)"), std::string::npos) << output;
    EXPECT_NE(output.find("the pixels are cut short by 192 bytes"), std::string::npos) << output;
    EXPECT_NE(output.find("1 of 256, from 3 to 3"), std::string::npos) << output;

    TempDir::write("tiny.vek", {1, 0});
    ASSERT_EQ(runVektool("info tiny.vek", &output), 0);
    EXPECT_NE(output.find("too short"), std::string::npos);
    // Files that are not pictures are refused with the reason; bad command lines with usage.
    EXPECT_EQ(runVektool("topng short.vek out.png", &output), 1);
    EXPECT_NE(output.find("short.vek"), std::string::npos);
    EXPECT_EQ(runVektool("topng missing.vek out.png", &output), 1);
    EXPECT_NE(output.find("No such file"), std::string::npos);
    EXPECT_EQ(runVektool("frompng good.vek out.vek", &output), 1);  // not a PNG
    EXPECT_EQ(runVektool("frompng a.png b.vek --range 9-3", &output), 2);
    EXPECT_EQ(runVektool("frompng a.png b.vek --dither lots", &output), 2);
    EXPECT_EQ(runVektool("paint", &output), 2);
}

TEST(Vektool, ContactSheetShowsEveryPictureInItsCell) {
    TempDir dir;
    Palette palette{};
    palette[3] = 63;  // entry 1 red
    writeVek("a.vek", 10, 10, palette, std::vector<uint8_t>(100, 1));
    writeVek("b.vek", 320, 200, palette, std::vector<uint8_t>(64000, 1));
    ASSERT_EQ(runVektool("sheet sheet.png --columns 2 a.vek b.vek"), 0);
    const RgbaImage sheet = readImage("sheet.png");
    EXPECT_GE(sheet.width, 640u);
    const auto redAt = [&sheet](uint32_t x, uint32_t y) {
        const uint8_t* at = &sheet.rgba[(size_t{y} * sheet.width + x) * 4];
        return at[0] == 255 && at[1] == 0 && at[2] == 0;
    };
    // The small picture is enlarged four times about its cell's centre; the big one fills its cell.
    EXPECT_TRUE(redAt(8 + 160, 8 + 100));
    EXPECT_TRUE(redAt(8 + 140, 8 + 80));
    EXPECT_FALSE(redAt(8 + 130, 8 + 70));
    EXPECT_TRUE(redAt(8 + 328, 8));
    EXPECT_TRUE(redAt(8 + 328 + 319, 8 + 199));
}
