// The music kit: S3M module playback on a sound device, the device's master volume, error codes
// and texts, and the text-mode sound set-up screens. Called only from the main flow.
#pragma once

#include <cstdint>

// Error codes; 0 is success. Texts by errorText.
namespace kitError {
inline constexpr int undefined = 1;
inline constexpr int outOfMemory = 2;
inline constexpr int unableToOpen = 13;
inline constexpr int unableToRead = 14;
inline constexpr int invalidModule = 15;
inline constexpr int channelsNotOpen = 20;
inline constexpr int deviceFailure = 21;
inline constexpr int invalidArguments = 22;
inline constexpr int fileNotFound = 23;
inline constexpr int unexpectedEof = 29;
inline constexpr int lastCode = 37;
}  // namespace kitError

const char* errorText(int code);

struct MusicModule;  // a loaded module, owned by the kit until musicFreeModule

// A module player the kit offers; the show uses the S3M player.
struct ModulePlayer {
    const char* name;
};
extern const ModulePlayer s3mPlayer;

using SampleCallback = void (*)();

void musicSetDefaults();
// The set-up screens in text mode: sound card, then mixing rate and output mode. 1 when the
// user confirmed, 0 when cancelled with Esc (the defaults then stay).
int musicConfigure();
void musicInit();
MusicModule* musicLoadModule(const char* fileName, const ModulePlayer& player,
                             SampleCallback sampleCallback);
void musicPlayModule(MusicModule* module, int extraChannels);
void musicStopModule(MusicModule* module);
void musicFreeModule(MusicModule* module);
void musicClose();
// Shuts the kit down, returns to text mode, writes "MIDAS Error: " and the text, exits with 1.
[[noreturn]] void musicError(int code);

int deviceGetMasterVolume(uint8_t* volume);
int deviceSetMasterVolume(uint8_t volume);
