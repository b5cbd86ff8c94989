// The system's sound output through SDL audio: the device's thread pulls a buffer at a time in
// the format the set-up chose.
#pragma once

#include <SDL_audio.h>

#include <memory>
#include <string>

#include "hosts/realtime/sound_device.h"

class SdlSoundDevice final : public SoundDevice {
public:
    // The device when one can actually be opened here, else null (a server, CI, a machine without
    // sound). Needs SDL's audio subsystem initialised.
    static std::unique_ptr<SdlSoundDevice> probe();

    ~SdlSoundDevice() override;

    const char* name() const override { return name_.c_str(); }
    bool open(const AudioFormat& format, uint32_t bufferFrames, AudioSource& source) override;
    void close() override;
    Nanos latency(uint32_t rate, uint32_t bufferFrames) const override;

private:
    SdlSoundDevice(std::string name, std::string driver)
        : name_(std::move(name)), driver_(std::move(driver)) {}
    static void fill(void* device, Uint8* stream, int bytes);

    std::string name_;
    std::string driver_;
    SDL_AudioDeviceID device_ = 0;
    AudioSource* source_ = nullptr;
    uint8_t channels_ = 2;
};
