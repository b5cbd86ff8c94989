/*
 * Numbers the kit's sound devices: the host's outputs, capped at maxListedOutputs, take indices 0
 * to n - 1, and index n is "No Sound", which maps to a null output.
 */
#include "machine/kit/devices.h"

#include <algorithm>
#include <span>

#include "machine/machine.h"

namespace {

std::span<AudioOutput* const> listedOutputs() {
    const std::span<AudioOutput* const> outputs = machine().host->audioOutputs();
    return outputs.first(std::min<size_t>(outputs.size(), maxListedOutputs));
}

}  // namespace

int deviceCount() {
    return static_cast<int>(listedOutputs().size()) + 1;
}

const char* deviceName(int device) {
    AudioOutput* output = deviceOutput(device);
    return output ? output->name() : "No Sound";
}

AudioOutput* deviceOutput(int device) {
    const std::span<AudioOutput* const> outputs = listedOutputs();
    // Negative or too-large indices also give null, so deviceName names them "No Sound".
    return device >= 0 && static_cast<size_t>(device) < outputs.size() ? outputs[device] : nullptr;
}
