#include "platform/sdl/audio_device.h"

namespace {

// With no changes allowed, SDL converts to whatever the hardware wants, so the kit always mixes
// 16-bit samples at the rate and channel count chosen in the set-up.
SDL_AudioDeviceID openDevice(const AudioFormat& format, SDL_AudioCallback callback, void* user) {
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = format.channels;
    wanted.samples = audioBufferFrames(format.rate);
    wanted.callback = callback;
    wanted.userdata = user;
    SDL_AudioSpec obtained{};
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

}  // namespace

uint16_t audioBufferFrames(uint32_t rate) {
    const uint32_t wanted = rate / 40;
    uint16_t frames = 256;
    while (frames < 1024 && frames * 2u <= wanted) frames = static_cast<uint16_t>(frames * 2);
    return frames;
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::probe() {
    const SDL_AudioDeviceID device = openDevice(AudioFormat{}, nullptr, nullptr);
    if (device == 0) return nullptr;
    SDL_CloseAudioDevice(device);
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<SdlAudioOutput>(
        new SdlAudioOutput(std::string("System Audio (") + (driver ? driver : "SDL") + ")"));
}

SdlAudioOutput::~SdlAudioOutput() {
    close();
}

bool SdlAudioOutput::open(const AudioFormat& format, AudioSource& source) {
    close();
    source_ = &source;
    channels_ = format.channels;
    device_ = openDevice(format, fill, this);
    if (device_ == 0) {
        source_ = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Closing waits for the device thread to finish its last callback, so nothing pulls from the
// source once this returns.
void SdlAudioOutput::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    source_ = nullptr;
}

void SdlAudioOutput::lock() {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioOutput::unlock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

// Runs on SDL's device thread with the device locked, so the main flow's changes (made between
// lock and unlock) never meet a mix half-way.
void SdlAudioOutput::fill(void* output, Uint8* stream, int bytes) {
    auto& self = *static_cast<SdlAudioOutput*>(output);
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * self.channels_);
    self.source_->mix(reinterpret_cast<int16_t*>(stream), frames);
}
