// The show's two modules as listeners and other players meet them: long enough not to loop
// during their part of the show, written with the effects of the trackers of the time, loaded
// without a word of complaint by libopenmpt and by xmp, never clipping and never falling silent.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/temp_dir.h"
#include "data/show_songs.h"
#include "formats/s3m_writer.h"
#include "module_probe.h"

namespace {

struct SongCase {
    const char* name;
    S3mSong (*make)();
};

constexpr SongCase songs[] = {{"FRELK1.S3M", makeMainSong}, {"FRELK2.S3M", makeCreditsSong}};

// Long enough that neither loops audibly where the show plays it: about 105 s from the first
// picture to the end of the torus, about 140 s of credits and closing picture.
constexpr double minimumSeconds = 150.0;

std::set<char> effectsUsed(const S3mSong& song) {
    std::set<char> letters;
    for (const uint8_t order : song.orders) {
        for (const auto& row : song.patterns.at(order).rows) {
            for (const S3mCell& cell : row) {
                if (cell.command != 0) letters.insert(static_cast<char>('A' + cell.command - 1));
            }
        }
    }
    return letters;
}

std::string run(const std::string& command, int& status) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    const int wait = pclose(pipe);
    status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return output;
}

bool xmpInstalled() {
    int status = -1;
    run("command -v xmp >/dev/null 2>&1", status);
    return status == 0;
}

}  // namespace

TEST(SongQuality, LoadWithoutWarningsAndLastTwoAndAHalfMinutesBeforeTheyRepeat) {
    for (const SongCase& song : songs) {
        const std::vector<uint8_t> bytes = encodeS3m(song.make());
        EXPECT_EQ(loadingMessages(bytes), "") << song.name;
        openmpt::module module = loadModule(bytes);
        EXPECT_NE(module.get_metadata("tracker").find("Scream Tracker 3"), std::string::npos);
        EXPECT_GE(module.get_duration_seconds(), minimumSeconds) << song.name;
        EXPECT_LE(module.get_duration_seconds(), 200.0) << song.name;
    }
}

TEST(SongQuality, UseVolumeSlidesVibratoArpeggioAndPortamento) {
    for (const SongCase& song : songs) {
        const std::set<char> used = effectsUsed(song.make());
        for (const char effect : {'D', 'H', 'J', 'G'}) {
            EXPECT_TRUE(used.contains(effect)) << song.name << " has no " << effect << " command";
        }
    }
}

TEST(SongQuality, NeverClipAndNeverFallSilentForASecond) {
    for (const SongCase& song : songs) {
        openmpt::module module = loadModule(encodeS3m(song.make()));
        const Loudness loudness = measureLoudness(module);
        EXPECT_GT(loudness.seconds, minimumSeconds) << song.name;
        // Below full scale with a little room, so the kit's 16-bit mix never clips.
        EXPECT_LT(loudness.peak, 0.9) << song.name;
        EXPECT_GT(loudness.peak, 0.3) << song.name << " is too quiet";
        EXPECT_LT(loudness.longestQuietSeconds, 1.0) << song.name;
    }
}

TEST(SongQuality, PlayInXmpAsScreamTrackerModules) {
    if (!xmpInstalled()) GTEST_SKIP() << "xmp is not installed (Debian package xmp)";
    TempDir dir;
    for (const SongCase& song : songs) {
        const std::vector<uint8_t> bytes = encodeS3m(song.make());
        TempDir::write(song.name, bytes);
        int status = -1;
        const std::string output =
            run(std::string("xmp --nocmd --norc --driver wav -o out.wav ") + song.name + " 2>&1",
                status);
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("Scream Tracker 3"), std::string::npos) << output;
        // 16-bit stereo at 44100 Hz: the length of the song as libopenmpt plays it, within 2%.
        const double seconds =
            static_cast<double>(std::filesystem::file_size("out.wav") - 44) / (4 * 44100.0);
        openmpt::module module = loadModule(bytes);
        EXPECT_NEAR(seconds, module.get_duration_seconds(), module.get_duration_seconds() / 50)
            << song.name;
        // xmp mixes louder than libopenmpt; it must not clip either.
        std::ifstream wav("out.wav", std::ios::binary);
        wav.seekg(44);
        int peak = 0;
        int16_t sample = 0;
        while (wav.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
            peak = std::max(peak, std::abs(int{sample}));
        }
        EXPECT_LT(peak, 32767) << song.name;
        EXPECT_GT(peak, 8192) << song.name;
    }
}
