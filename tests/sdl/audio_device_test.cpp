#include "platform/sdl/audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Counts what the device thread pulls. `lastSample` is written without a lock on purpose: the
// device lock is the only thing that may order it, so ThreadSanitizer reports any pull that is not
// made under the device lock or that comes after close.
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

TEST(AudioDevice, BufferHoldsAboutTwentyFiveMillisecondsAndNeverMoreThan1024Frames) {
    struct Case {
        uint32_t rate;
        uint16_t frames;
    };
    for (const Case& c : {Case{44100, 1024}, Case{48000, 1024}, Case{32000, 512}, Case{22050, 512},
                          Case{16000, 256}, Case{11025, 256}, Case{8000, 256}}) {
        EXPECT_EQ(audioBufferFrames(c.rate), c.frames) << c.rate;
    }
}

using ThreadedAudioDevice = DummyAudio;

TEST_F(ThreadedAudioDevice, PullsTheChosenFormatInShortBuffersUntilClosed) {
    const std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::probe();
    ASSERT_NE(output, nullptr);
    EXPECT_STREQ(output->name(), "System Audio (dummy)");

    for (const AudioFormat format : {AudioFormat{44100, 2, 16}, AudioFormat{8000, 1, 8}}) {
        CountingSource source;
        source.channels = format.channels;
        ASSERT_TRUE(output->open(format, source));
        ASSERT_TRUE(source.waitForPulls(3)) << format.rate;
        output->lock();
        source.lastSample = 2;  // ordered with the device thread by the device lock alone
        output->unlock();
        output->close();
        source.lastSample = 3;  // nothing pulls once close has returned
        EXPECT_LE(source.largestPull, audioBufferFrames(format.rate)) << format.rate;
    }
}
