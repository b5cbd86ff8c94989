// The system's sound output through SDL audio: the device's thread pulls the kit's mix in the
// format the set-up chose, a short buffer at a time.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio_output.h"

// Sample frames per device buffer for `rate`: the largest power of two (which SDL asks for) that
// holds at most about 25 ms, between 256 and 1024 frames. Short enough that a volume change or
// the music's start is heard with the picture, long enough not to run dry on a busy machine.
uint16_t audioBufferFrames(uint32_t rate);

class SdlAudioOutput final : public AudioOutput {
public:
    // The output when a sound device can actually be opened here, else null (a server, CI, a
    // machine without sound). Needs SDL's audio subsystem initialised.
    static std::unique_ptr<SdlAudioOutput> probe();

    ~SdlAudioOutput() override;

    const char* name() const override { return name_.c_str(); }
    bool open(const AudioFormat& format, AudioSource& source) override;
    void close() override;
    void lock() override;
    void unlock() override;

private:
    explicit SdlAudioOutput(std::string name) : name_(std::move(name)) {}
    static void fill(void* output, Uint8* stream, int bytes);

    std::string name_;
    SDL_AudioDeviceID device_ = 0;
    AudioSource* source_ = nullptr;
    uint8_t channels_ = 2;
};
