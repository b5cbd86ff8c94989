/*
 * Tests loadPicture on .vek files built with vekBytes in a temporary folder, and blitPicture and
 * copyToScreen on screen memory. `load` clears errno before each call and records it afterwards,
 * so every case sees only the reason its own call left. Each flow runs through runFlow, so block
 * accounting and screen memory belong to a fresh headless machine.
 */
#include "show/pictures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "machine/vga.h"
#include "support/flow_run.h"
#include "support/temp_dir.h"
#include "support/vek_bytes.h"

namespace {

struct Loaded {
    PixelBlock pixels;
    uint16_t width = 0;
    uint16_t height = 0;
    Palette palette{};
    int error = 0;
};

// A placed picture is the default; fullScreen use must be asked for.
Loaded load(const char* name, PictureUse use = PictureUse::placed) {
    Loaded result;
    // Cleared so that a success, or a failure that sets nothing, is not blamed on an earlier
    // call's errno.
    errno = 0;
    result.pixels = loadPicture(name, result.width, result.height, result.palette, use);
    result.error = errno;
    return result;
}

}  // namespace

TEST(LoadPicture, ReadsHeaderPaletteAndPixelsByAnyCaseOfTheName) {
    runFlow([] {
        TempDir dir;
        // The name is written in upper case and loaded in lower case; the seventh byte lies beyond
        // the six pixels the header declares.
        TempDir::write("TITFRK.VEK", vekBytes(3, 2, 6, 42, {1, 2, 3, 4, 5, 6, 99}));
        Loaded picture = load("titfrk.vek");
        ASSERT_TRUE(picture.pixels);
        EXPECT_EQ(picture.width, 3);
        EXPECT_EQ(picture.height, 2);
        EXPECT_EQ(picture.palette[0], 42);
        // Both ends of the palette hold the fill value, so all 768 components were read.
        EXPECT_EQ(picture.palette[767], 42);
        EXPECT_EQ(picture.pixels.size, 6u);
        // The block holds exactly the six declared pixels, without the trailing 99.
        EXPECT_EQ(std::vector<uint8_t>(picture.pixels.data(), picture.pixels.data() + 6),
                  (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    });
}

TEST(LoadPicture, FailsWithTheSystemReason) {
    runFlow([] {
        TempDir dir;
        TempDir::write("empty.vek", vekBytes(320, 200, 0, 1, {}));
        std::filesystem::create_directory("folder.vek");
        ASSERT_EQ(mkfifo("fifo.vek", 0644), 0);  // opening it to read would wait for a writer
        // A regular file whose every read fails: this process's memory at address 0.
        std::filesystem::create_symlink("/proc/self/mem", "unreadable.vek");
        struct Case {
            const char* name;
            int error;
        };
        // Each failure leaves no block, and errno carries the reason expected for that kind of
        // file.
        for (Case c :
             {Case{"missing.vek", ENOENT}, Case{"empty.vek", ENOMEM}, Case{"folder.vek", EISDIR},
              Case{"fifo.vek", EINVAL}, Case{"unreadable.vek", EIO}}) {
            Loaded picture = load(c.name);
            EXPECT_FALSE(picture.pixels) << c.name;
            EXPECT_EQ(picture.error, c.error) << c.name;
        }
        // The next block request is refused, so a readable file still fails, with ENOMEM.
        failBlockRequest(1);
        TempDir::write("fine.vek", vekBytes(1, 1, 1, 1, {7}));
        Loaded refused = load("fine.vek");
        EXPECT_FALSE(refused.pixels);
        EXPECT_EQ(refused.error, ENOMEM);
        // The refused load leaves no block held.
        EXPECT_EQ(blocksInUse(), 0u);
    });
}

TEST(LoadPicture, AShortFileYieldsZerosAndTheBlockCoversWidthTimesHeight) {
    runFlow([] {
        TempDir dir;
        // Claims 320x200 and 100 bytes but holds 3: the block still covers the whole picture.
        TempDir::write("short.vek", vekBytes(320, 200, 100, 5, {9, 9, 9}));
        // A 1x1 picture with palette fill 5, cut to 100 bytes.
        std::vector<uint8_t> truncated = vekBytes(1, 1, 1, 5, {});
        truncated.resize(100);  // ends inside the palette
        TempDir::write("header.vek", truncated);

        Loaded shortPixels = load("short.vek");
        ASSERT_TRUE(shortPixels.pixels);
        // 320 * 200 = 64000 bytes, although the file holds only three of them.
        ASSERT_EQ(shortPixels.pixels.size, 64000u);
        // Index 2 is the last byte the file held; from index 3 on the block is zero.
        EXPECT_EQ(shortPixels.pixels.data()[2], 9);
        EXPECT_EQ(shortPixels.pixels.data()[3], 0);
        EXPECT_EQ(shortPixels.pixels.data()[63999], 0);

        Loaded shortPalette = load("header.vek");
        ASSERT_TRUE(shortPalette.pixels);
        // The palette read stops where the file ends, and the rest of the palette stays zero.
        EXPECT_EQ(shortPalette.palette[93], 5);
        EXPECT_EQ(shortPalette.palette[94], 0);
    });
}

TEST(LoadPicture, AFullScreenPictureIsItsSizeWhateverWidthAndHeightItsHeaderStates) {
    runFlow([] {
        TempDir dir;
        std::vector<uint8_t> pixels(64000);
        // The pattern i * 7 wraps mod 256, so a copy with any offset or truncation would not
        // match.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
        TempDir::write("huge.vek", vekBytes(0xFFFF, 0xFFFF, 64000, 3, pixels));

        Loaded screenPicture = load("huge.vek", PictureUse::fullScreen);
        ASSERT_TRUE(screenPicture.pixels);
        // The header values are still reported as stored, even though fullScreen ignores them for
        // the size.
        EXPECT_EQ(screenPicture.width, 0xFFFF);
        EXPECT_EQ(screenPicture.height, 0xFFFF);
        ASSERT_EQ(screenPicture.pixels.size, 64000u);
        copyToScreen(screenPicture.pixels);
        EXPECT_EQ(std::vector<uint8_t>(screenMemory().begin(), screenMemory().end()), pixels);

        // Placed, the same picture would be read as 65535 rows of 65535 bytes.
        Loaded placed = load("huge.vek");
        EXPECT_FALSE(placed.pixels);
        // The size a placed load asks for is refused, and the load reports ENOMEM.
        EXPECT_EQ(placed.error, ENOMEM);
    });
}

TEST(ScreenCopies, BlitKeepsTheSurroundingsAndClipsAtTheScreenEdges) {
    runFlow([] {
        TempDir dir;
        TempDir::write("p.vek", vekBytes(4, 3, 12, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        Loaded picture = load("p.vek");
        Screen& screen = screenMemory();

        clearScreen();
        blitPicture(10, 20, 4, 3, picture.pixels);
        EXPECT_EQ(screen[20 * 320 + 10], 1);
        // Row 22, column 13 is the picture's row 2, column 3: 2 * 4 + 3 = 11, which holds 12.
        EXPECT_EQ(screen[22 * 320 + 13], 12);
        EXPECT_EQ(screen[20 * 320 + 14], 0);
        // The cells just right of and below the picture stay 0.
        EXPECT_EQ(screen[23 * 320 + 10], 0);

        clearScreen();
        blitPicture(318, 198, 4, 3, picture.pixels);  // only the top-left 2x2 fits
        EXPECT_EQ(screen[198 * 320 + 318], 1);
        // Screen row 199, column 319 is picture row 1, column 1, index 5, which holds 6.
        EXPECT_EQ(screen[199 * 320 + 319], 6);
        blitPicture(-2, -1, 4, 3, picture.pixels);
        // Drawn at (-2, -1), screen (0, 0) is picture row 1, column 2, index 6, which holds 7;
        // screen 321 is row 2, column 3, which holds 12.
        EXPECT_EQ(screen[0], 7);
        EXPECT_EQ(screen[321], 12);

        clearScreen();
        // A zero width or height draws nothing.
        blitPicture(0, 0, 0, 3, picture.pixels);
        blitPicture(0, 0, 4, 0, picture.pixels);
        EXPECT_EQ(screen, Screen{});
    });
}

TEST(ScreenCopies, AFullScreenCopyOfASmallBlockShowsBlackBeyondIt) {
    runFlow([] {
        TempDir dir;
        TempDir::write("small.vek", vekBytes(2, 2, 4, 0, {1, 2, 3, 4}));
        Loaded picture = load("small.vek");
        Screen& screen = screenMemory();
        screen.fill(77);
        // The screen was filled with 77, and beyond the four-byte block the copy writes 0 instead
        // of leaving 77.
        copyToScreen(picture.pixels);
        EXPECT_EQ(screen[3], 4);
        EXPECT_EQ(screen[4], 0);
        EXPECT_EQ(screen[63999], 0);
    });
}
