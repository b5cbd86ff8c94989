#include "hosts/sdl/audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Counts what the device thread pulls. `lastSample` is written without a lock on purpose: only
// opening and closing the device order it, so ThreadSanitizer reports any pull that comes after
// close.
struct CountingSource final : AudioSource {
    void mix(int16_t* samples, size_t frames) override {
        std::fill_n(samples, frames * channels, int16_t{0});
        lastSample = samples[frames * channels - 1];
        const std::lock_guard lock(mutex);
        ++pulls;
        largestPull = std::max(largestPull, frames);
        pulled.notify_all();
    }

    bool waitForPulls(size_t count) {
        std::unique_lock lock(mutex);
        return pulled.wait_for(lock, std::chrono::seconds(20), [&] { return pulls >= count; });
    }

    uint8_t channels = 2;
    int16_t lastSample = 1;
    std::mutex mutex;
    std::condition_variable pulled;
    size_t pulls = 0;
    size_t largestPull = 0;
};

// SDL's dummy driver: a device that can always be opened and whose thread pulls in real time,
// so the output's threading is tested on any machine.
class DummyAudio : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

}  // namespace

TEST(SoundDevice, BufferHoldsAtMostAFifthOfASecondInAPowerOfTwo) {
    struct Case {
        uint32_t rate;
        uint32_t frames;
    };
    for (const Case& c :
         {Case{44100, 8192}, Case{48000, 8192}, Case{32000, 4096}, Case{22050, 4096},
          Case{16000, 2048}, Case{11025, 2048}, Case{8000, 1024}, Case{1000, 256}}) {
        EXPECT_EQ(soundBufferFrames(c.rate), c.frames) << c.rate;
    }
}

using ThreadedSoundDevice = DummyAudio;

TEST_F(ThreadedSoundDevice, PullsTheChosenFormatABufferAtATimeUntilClosed) {
    const std::unique_ptr<SdlSoundDevice> device = SdlSoundDevice::probe();
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->name(), "System Audio (dummy)");
    // A buffer being played and one being filled.
    EXPECT_EQ(device->latency(8000, 512), 64'000'000);

    for (const AudioFormat format : {AudioFormat{44100, 2, 16}, AudioFormat{8000, 1, 8}}) {
        CountingSource source;
        source.channels = format.channels;
        const uint32_t buffer = soundBufferFrames(format.rate);
        ASSERT_TRUE(device->open(format, buffer, source));
        ASSERT_TRUE(source.waitForPulls(3)) << format.rate;
        device->close();
        source.lastSample = 3;  // nothing pulls once close has returned
        EXPECT_EQ(source.largestPull, buffer) << format.rate;
    }
}
