#include "hosts/audio_timeline.h"

// Both split at whole seconds, so that the products cannot overflow in any run's length.
int64_t audioFramesAt(Nanos t, uint32_t rate) {
    return (t / nanosPerSecond) * rate + (t % nanosPerSecond) * rate / nanosPerSecond;
}

Nanos audioTimeOf(int64_t frame, uint32_t rate) {
    return frame / rate * nanosPerSecond + frame % rate * nanosPerSecond / rate;
}

std::span<const int16_t> PulledAudio::pull(Nanos from, Nanos to) {
    if (source == nullptr || to <= from) return {};
    const auto frames =
        static_cast<size_t>(audioFramesAt(to, format.rate) - audioFramesAt(from, format.rate));
    const size_t count = frames * format.channels;
    // Grows only when an interval is longer than any before: a retrace's worth after the first.
    if (samples.size() < count) samples.resize(count);
    source->mix(samples.data(), frames);
    return {samples.data(), count};
}
