#include "hosts/sdl/audio_device.h"

#include <bit>

#include "hosts/audio_timeline.h"

namespace {

// With no changes allowed, SDL converts to whatever the hardware wants, so the kit always mixes
// 16-bit samples at the rate and channel count chosen in the set-up.
SDL_AudioDeviceID openDevice(const AudioFormat& format, uint32_t bufferFrames,
                             SDL_AudioCallback callback, void* user) {
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = format.channels;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = callback;
    wanted.userdata = user;
    SDL_AudioSpec obtained{};
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

}  // namespace

uint32_t soundBufferFrames(uint32_t rate) {
    return std::max<uint32_t>(256, std::bit_floor(rate / 5));
}

std::unique_ptr<SdlSoundDevice> SdlSoundDevice::probe() {
    const AudioFormat format;
    const SDL_AudioDeviceID device =
        openDevice(format, soundBufferFrames(format.rate), nullptr, nullptr);
    if (device == 0) return nullptr;
    SDL_CloseAudioDevice(device);
    const char* driver = SDL_GetCurrentAudioDriver();
    const std::string driverName = driver ? driver : "SDL";
    return std::unique_ptr<SdlSoundDevice>(
        new SdlSoundDevice("System Audio (" + driverName + ")", driverName));
}

SdlSoundDevice::~SdlSoundDevice() {
    close();
}

bool SdlSoundDevice::open(const AudioFormat& format, uint32_t bufferFrames, AudioSource& source) {
    close();
    source_ = &source;
    channels_ = format.channels;
    device_ = openDevice(format, bufferFrames, fill, this);
    if (device_ == 0) {
        source_ = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Closing waits for the device thread to finish its last callback.
void SdlSoundDevice::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    source_ = nullptr;
}

// SDL's PulseAudio output asks the server for a total latency of one buffer. Measured against a
// recording of what the server played, the first frame of a pull is heard half a buffer and the
// server's own few milliseconds after the pull begins, idle or busy, at 93 and 186 ms buffers.
// Elsewhere a buffer being played and one being filled is the common arrangement: the first frame
// of a pull is heard about a buffer later.
Nanos SdlSoundDevice::latency(uint32_t rate, uint32_t bufferFrames) const {
    constexpr Nanos pulseServer = 6'000'000;
    const Nanos buffer = audioTimeOf(bufferFrames, rate);
    return driver_ == "pulseaudio" ? buffer / 2 + pulseServer : buffer;
}

void SdlSoundDevice::fill(void* device, Uint8* stream, int bytes) {
    auto& self = *static_cast<SdlSoundDevice*>(device);
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * self.channels_);
    self.source_->mix(reinterpret_cast<int16_t*>(stream), frames);
}
