// The kit's life cycle: opening the chosen device, loading, playing and freeing modules, master
// volume, and ending the program on a kit error.
#include <algorithm>
#include <libopenmpt/libopenmpt.hpp>
#include <memory>
#include <new>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "machine/kit/devices.h"
#include "machine/kit/mixer.h"
#include "machine/kit/module_file.h"
#include "machine/kit/music.h"
#include "machine/kit/s3m_check.h"
#include "machine/kit/settings.h"
#include "machine/machine.h"
#include "machine/vga.h"

// Owns one loaded module's player, built from the file bytes, with the library's loader messages
// sent to `log`.
struct MusicModule {
    MusicModule(const ModuleFile& file, std::ostream& log)
        : player(file.data.get(), file.size, log) {
        // Dither draws on a random generator; without it the same calls give the same samples.
        player.ctl_set_integer("dither", 0);
        // A repeat count of -1 makes the player loop the song without end, so render's reads do
        // not run dry when the song ends.
        player.set_repeat_count(-1);
    }
    openmpt::module player;
};

// musicLoadModule accepts only this object, compared by address, as the player argument.
const ModulePlayer s3mPlayer{"Scream Tracker 3"};

namespace {

// The kit's state for the run. modules owns every loaded module, and the pointers handed to the
// show stay valid until musicFreeModule or closeKit removes them.
struct Kit {
    bool open = false;
    AudioOutput* output = nullptr;  // null with "No Sound"
    Mixer mixer;
    uint8_t masterVolume = maxMasterVolume;
    std::vector<std::unique_ptr<MusicModule>> modules;
};

Kit& kit() {
    return runLocal<Kit>();
}

// Also the shutdown hook: whichever way the program ends, no audio thread outlives it.
void closeKit() {
    // The output is closed first, so nothing pulls from the mixer while its module pointer is
    // cleared and the modules are destroyed.
    Kit& state = kit();
    if (state.output) state.output->close();
    state.output = nullptr;
    state.mixer.play(nullptr);
    state.modules.clear();
    state.open = false;
    removeShutdownHook(closeKit);
}

// Builds the player inside try. An allocation failure becomes outOfMemory, any other library
// exception becomes invalidModule, and so does a file the library reads as anything but S3M.
int createModule(const ModuleFile& file, std::unique_ptr<MusicModule>& module) {
    std::ostream quiet(
        nullptr);  // the library's loader messages have no place on the show's screen
    try {
        module = std::make_unique<MusicModule>(file, quiet);
    } catch (const std::bad_alloc&) {
        return kitError::outOfMemory;
    } catch (const std::exception&) {
        return kitError::invalidModule;
    }
    return module->player.get_metadata("type") == "s3m" ? 0 : kitError::invalidModule;
}

// Checks that the pointer is one the kit owns, so a pointer that was never loaded or was already
// freed goes to musicError with invalidArguments.
MusicModule& loadedModule(MusicModule* module) {
    const auto& modules = kit().modules;
    const bool loaded = std::any_of(modules.begin(), modules.end(),
                                    [&](const auto& owned) { return owned.get() == module; });
    if (!loaded) musicError(kitError::invalidArguments);
    return *module;
}

}  // namespace

KitSettings& kitSettings() {
    return runLocal<KitSettings>();
}

void musicSetDefaults() {
    kitSettings() = KitSettings{};
}

void musicInit() {
    Kit& state = kit();
    const KitSettings& settings = kitSettings();
    // Opening the kit twice, or choosing a device outside 0 to deviceCount() - 1, is an error.
    if (state.open || settings.device < 0 || settings.device >= deviceCount()) {
        musicError(kitError::invalidArguments);
    }
    // The mixer is started before the output opens, because opening starts pulling samples from
    // it.
    state.mixer.start(settings.format);
    state.masterVolume = maxMasterVolume;
    state.open = true;
    addShutdownHook(closeKit);
    AudioOutput* output = deviceOutput(settings.device);
    if (output && !output->open(settings.format, state.mixer)) {
        musicError(kitError::deviceFailure);
    }
    state.output = output;
}

MusicModule* musicLoadModule(const char* fileName, const ModulePlayer& player,
                             SampleCallback /*sampleCallback*/) {
    if (!kit().open) musicError(kitError::channelsNotOpen);
    if (fileName == nullptr || &player != &s3mPlayer) musicError(kitError::invalidArguments);
    ModuleFile file;
    // The file is read, then checked as S3M, then parsed by the library; the first step that fails
    // passes its code to musicError.
    if (int error = readModuleFile(fileName, file)) musicError(error);
    if (int error = checkS3m(std::span<const uint8_t>(file.data.get(), file.size))) {
        musicError(error);
    }
    std::unique_ptr<MusicModule> module;
    if (int error = createModule(file, module)) musicError(error);
    file.data.reset();  // the library keeps its own copy of what it needs
    return kit().modules.emplace_back(std::move(module)).get();
}

void musicPlayModule(MusicModule* module, int /*extraChannels*/) {
    openmpt::module& player = loadedModule(module).player;
    // Playing always restarts the module from its first position.
    player.set_position_seconds(0.0);
    kit().mixer.play(&player);
}

void musicStopModule(MusicModule* module) {
    const openmpt::module& player = loadedModule(module).player;
    // Stopping a module that is not the one playing leaves the mixer alone.
    if (kit().mixer.playing == &player) kit().mixer.play(nullptr);
}

void musicFreeModule(MusicModule* module) {
    // Stopping first clears the mixer's pointer before the module it points to is destroyed.
    musicStopModule(module);
    auto& modules = kit().modules;
    std::erase_if(modules, [&](const auto& owned) { return owned.get() == module; });
}

void musicClose() {
    closeKit();
}

void musicError(int code) {
    // The kit is closed first, so no output keeps pulling from the mixer; text mode is then set
    // before the error line is written.
    closeKit();
    setVideoMode(VideoMode::text80x25);
    writeStderr(std::string("MIDAS Error: ") + errorText(code) + "\n");
    exitProgram(1);
}

int deviceGetMasterVolume(uint8_t* volume) {
    if (volume == nullptr) return kitError::invalidArguments;
    *volume = kit().masterVolume;
    return 0;
}

int deviceSetMasterVolume(uint8_t volume) {
    // Volumes run from 0 to maxMasterVolume (64), and the mixer ramps to the new level instead of
    // jumping to it.
    if (volume > maxMasterVolume) return kitError::invalidArguments;
    kit().masterVolume = volume;
    kit().mixer.setVolume(volume);
    return 0;
}
