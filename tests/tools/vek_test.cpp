/*
 * These tests cover the .vek encoder, decoder and file writer. The layout is a 6-byte header of
 * little-endian 16-bit width, height and pixel count, then 768 palette bytes from offset 6, then
 * one byte per pixel from offset 774. encodeVek throws std::invalid_argument for pictures the
 * format cannot hold, and decodeVek throws it when the header disagrees with the bytes that
 * follow. writeVek writes exactly what encodeVek returns and throws a std::runtime_error naming
 * the path when it cannot.
 */
#include "formats/vek.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

Palette rampPalette() {
    Palette palette{};
    // Taking i % 64 keeps every byte under 64, which the encoder requires; entry byte 100 holds
    // 36, and the ramp makes a misplaced palette byte visible.
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i % 64);
    return palette;
}

TEST(Vek, HeaderPaletteAndPixelsSitAtTheirOffsets) {
    const Palette palette = rampPalette();
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 250};
    const std::vector<uint8_t> bytes = encodeVek(3, 2, palette, pixels);

    // 6 header bytes plus 768 palette bytes give 774, and 3 × 2 pixels add 6.
    ASSERT_EQ(bytes.size(), 774u + 6u);
    EXPECT_EQ(bytes[0], 3);  // width, little-endian
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 2);  // height
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 6);  // pixel count
    EXPECT_EQ(bytes[5], 0);
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), bytes.begin() + 6));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), bytes.begin() + 774));

    const Picture back = decodeVek(bytes);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.palette, palette);
    EXPECT_EQ(back.pixels, pixels);
}

TEST(Vek, FullScreenPictureCountsItsPixelsInSixteenBits) {
    const std::vector<uint8_t> pixels(320 * 200, 7);
    const std::vector<uint8_t> bytes = encodeVek(320, 200, Palette{}, pixels);
    // 320 × 200 = 64000, which is 0xFA00, so byte 4 is 0 and byte 5 is 250; the count still fits
    // in 16 bits.
    EXPECT_EQ(bytes[4] | (bytes[5] << 8), 64000);
    EXPECT_EQ(bytes.size(), 774u + 64000u);
}

TEST(Vek, RejectsPicturesTheFormatCannotHold) {
    const struct {
        const char* what;
        uint16_t width;
        uint16_t height;
        size_t pixelCount;
        uint8_t paletteValue;
    } cases[] = {
        {"empty", 0, 10, 0, 0},
        {"more than 65535 pixels", 256, 256, 65536, 0},
        {"too few pixels", 4, 4, 15, 0},
        {"too many pixels", 4, 4, 17, 0},
        {"8-bit palette value", 4, 4, 16, 64},
    };
    for (const auto& c : cases) {
        Palette palette{};
        // Palette byte 100 is the only non-zero one, and it is 64 only in the last case.
        palette[100] = c.paletteValue;
        const std::vector<uint8_t> pixels(c.pixelCount);
        EXPECT_THROW(encodeVek(c.width, c.height, palette, pixels), std::invalid_argument)
            << c.what;
    }
}

TEST(Vek, DecodeRefusesFilesWhoseFieldsDisagree) {
    std::vector<uint8_t> bytes = encodeVek(4, 4, Palette{}, std::vector<uint8_t>(16));
    // Each damaged copy starts from a valid 4 by 4 file: this one lacks its last pixel byte, the
    // next claims 15 pixels while 16 follow, and the third stops inside the palette.
    std::vector<uint8_t> shortFile(bytes.begin(), bytes.end() - 1);
    EXPECT_THROW(decodeVek(shortFile), std::invalid_argument);
    std::vector<uint8_t> wrongCount = bytes;
    wrongCount[4] = 15;
    EXPECT_THROW(decodeVek(wrongCount), std::invalid_argument);
    std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 100);
    EXPECT_THROW(decodeVek(headerOnly), std::invalid_argument);
}

TEST(Vek, WritesTheFileAndNamesThePathWhenItCannot) {
    const std::filesystem::path dir =
        std::filesystem::path(FRELK_BINARY_DIR) / "tools_test_scratch" / "vek";
    // The scratch folder is cleared first, so leftovers from an earlier run cannot hide a failed
    // write.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "pic.vek").string();
    const std::vector<uint8_t> pixels = {9, 8, 7, 6};
    writeVek(path, 2, 2, Palette{}, pixels);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, encodeVek(2, 2, Palette{}, pixels));

    // None of the parent folders exist, so the write must fail, and the error text must hold the
    // whole path.
    const std::string missing = (dir / "no" / "such" / "dir.vek").string();
    try {
        writeVek(missing, 2, 2, Palette{}, pixels);
        FAIL() << "no error for " << missing;
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
