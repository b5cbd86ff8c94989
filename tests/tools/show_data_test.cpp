/*
 * Checks the generated show data. Each picture encodes to a .vek of its screen size, with palette
 * entry 0 black and at least 128 colours used, and the burst logo has no black pixel. Both songs
 * encode to Scream Tracker modules of at least 150 s that loop, and every channel in them is
 * heard. Encoding gives the same bytes each time, and writeShowData writes exactly the file names
 * the show opens into a scratch folder, which the test empties before and after.
 */
#include "data/show_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "data/show_pictures.h"
#include "data/show_songs.h"
#include "formats/s3m_writer.h"
#include "formats/vek.h"
#include "module_probe.h"

namespace {

TEST(ShowPictures, HaveTheirScreenSizesAndUseMostOfTheirPalettes) {
    const struct {
        const char* name;
        Picture (*make)();
        uint16_t width;
        uint16_t height;
    } cases[] = {
        {"ppre", makePresentsPicture, 320, 200}, {"blowfrk", makeBurstLogoPicture, 115, 49},
        {"titfrk", makeTitlePicture, 320, 120},  {"abom", makeAbominationPicture, 320, 200},
        {"c96ad", makeClosingPicture, 320, 200},
    };
    for (const auto& c : cases) {
        const Picture picture = c.make();
        const std::vector<uint8_t> bytes =
            encodeVek(picture.width, picture.height, picture.palette, picture.pixels);
        EXPECT_EQ(bytes[0] | (bytes[1] << 8), c.width) << c.name;
        EXPECT_EQ(bytes[2] | (bytes[3] << 8), c.height) << c.name;
        // The size field is width × height, so the burst logo stores 115 × 49 = 5635.
        EXPECT_EQ(bytes[4] | (bytes[5] << 8), c.width * c.height) << c.name;
        // The OR of entry 0's three components is zero only if each of them is zero.
        EXPECT_EQ(picture.palette[0] | picture.palette[1] | picture.palette[2], 0) << c.name;
        const std::set<uint8_t> used(picture.pixels.begin(), picture.pixels.end());
        EXPECT_GE(used.size(), 128u) << c.name << " uses few of its colours";
    }
}

TEST(ShowPictures, BurstLogoHasNoBlackPixels) {
    const Picture logo = makeBurstLogoPicture();
    for (size_t i = 0; i < logo.pixels.size(); ++i) {
        const size_t entry = logo.pixels[i];
        ASSERT_NE(entry, 0u) << "pixel " << i;
        // entry * 3 is where that entry's three components start, so a pixel fails if it uses
        // entry 0 or any entry whose colour is black.
        ASSERT_NE(
            logo.palette[entry * 3] | logo.palette[entry * 3 + 1] | logo.palette[entry * 3 + 2], 0)
            << "pixel " << i;
    }
}

TEST(ShowSongs, MainSongIsAGenuineScreamTrackerTuneOfTwoAndAHalfMinutesThatLoops) {
    const std::vector<uint8_t> bytes = encodeS3m(makeMainSong());
    EXPECT_LT(bytes.size(), s3mMaxFileSize);
    openmpt::module module = loadModule(bytes);
    EXPECT_NE(module.get_metadata("tracker").find("Scream Tracker 3"), std::string::npos)
        << module.get_metadata("tracker");
    EXPECT_GE(module.get_duration_seconds(), 150.0);
    EXPECT_TRUE(loopsToStart(module));
}

TEST(ShowSongs, CreditsSongLastsTwoAndAHalfMinutesAndLoops) {
    const std::vector<uint8_t> bytes = encodeS3m(makeCreditsSong());
    EXPECT_LT(bytes.size(), s3mMaxFileSize);
    openmpt::module module = loadModule(bytes);
    EXPECT_NE(module.get_metadata("tracker").find("Scream Tracker 3"), std::string::npos);
    EXPECT_GE(module.get_duration_seconds(), 150.0);
    EXPECT_TRUE(loopsToStart(module));
}

TEST(ShowSongs, EveryChannelIsHeard) {
    for (const S3mSong& song : {makeMainSong(), makeCreditsSong()}) {
        openmpt::module module = loadModule(encodeS3m(song));
        module.set_repeat_count(0);
        // 4000 frames at 8000 Hz is half a second, and the VU level is sampled once after each
        // read, so a channel's loudest value is taken only at those moments.
        std::vector<float> mono(4000);
        std::vector<float> loudest(song.channelPans.size(), 0.0f);
        while (module.read(8000, mono.size(), mono.data()) != 0) {
            for (size_t channel = 0; channel < loudest.size(); ++channel) {
                loudest[channel] =
                    std::max(loudest[channel],
                             module.get_current_channel_vu_mono(static_cast<int32_t>(channel)));
            }
        }
        for (size_t channel = 0; channel < loudest.size(); ++channel) {
            // Channels are reported counting from 1.
            EXPECT_GT(loudest[channel], 0.05f) << song.name << " channel " << channel + 1;
        }
    }
}

TEST(ShowData, GeneratesTheSameBytesEveryTime) {
    for (const ShowDataFile& file : showDataFiles()) {
        // Encoding twice must give the same bytes.
        EXPECT_EQ(file.encode(), file.encode()) << file.name;
    }
}

TEST(ShowData, WritesEveryFileByItsName) {
    const std::filesystem::path dir =
        std::filesystem::path(FRELK_BINARY_DIR) / "tools_test_scratch" / "data";
    // Emptied first so that files left from an earlier run are not counted.
    std::filesystem::remove_all(dir);
    // The folder was just removed, so writeShowData has to create it.
    writeShowData((dir / "data").string());
    std::set<std::string> names;
    // Names are compared exactly, so texture.VEK, FRELK1.S3M and FRELK2.S3M must keep their case.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) {
        names.insert(entry.path().filename().string());
    }
    // Every file the show opens, by the name it opens it with.
    EXPECT_EQ(names, (std::set<std::string>{"ppre.vek", "blowfrk.vek", "titfrk.vek", "abom.vek",
                                            "c96ad.vek", "frelk2.vek", "frelk3.vek", "frelk4.vek",
                                            "texture.VEK", "floormap.vek", "floorlog.vek",
                                            "woo.vek", "FRELK1.S3M", "FRELK2.S3M", "nf5.dff"}));
    std::ifstream in(dir / "data" / "titfrk.vek", std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), {});
    // Reading a file back proves it was written whole: the title decodes to the 320 × 120 checked
    // above.
    const Picture title = decodeVek(written);
    EXPECT_EQ(title.width, 320);
    EXPECT_EQ(title.height, 120);

    // A directory that cannot be made, because a file is in the way.
    EXPECT_THROW(writeShowData((dir / "data" / "ppre.vek").string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

}  // namespace
