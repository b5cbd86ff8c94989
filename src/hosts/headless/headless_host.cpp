/*
 * Implements a host whose clock moves only in sleepUntil: each wait first mixes the audio for the
 * interval it skips, then jumps now_ to the deadline. pollInput delivers a scripted key once both
 * its tick and its retrace count are reached. It ends the run after stopAfterTick, or when more
 * than stuckSeconds of virtual time pass with neither a new tick nor a key. Text output is
 * collected in strings and, when echo is set, also written to stdout or stderr.
 */
#include "hosts/headless/headless_host.h"

#include <cstdio>
#include <utility>

bool HeadlessHost::Output::open(const AudioFormat& format, AudioSource& source) {
    pulled.format = format;
    pulled.source = &source;
    return true;
}

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {}

Nanos HeadlessHost::now() {
    return now_;
}

void HeadlessHost::sleepUntil(Nanos deadline) {
    // A deadline in the past leaves both time and audio untouched, so now_ never moves backwards.
    if (deadline <= now_) return;
    // Mixed before now_ advances, because mixUntil pulls the interval from the current now_ to the
    // deadline.
    mixUntil(deadline);
    now_ = deadline;
}

void HeadlessHost::mixUntil(Nanos deadline) {
    if (output_.pulled.source == nullptr) return;
    // The first mix after the output opens fixes the moment that audio()[0] belongs to.
    if (audioStart_ < 0) audioStart_ = now_;
    const std::span<const int16_t> mixed = output_.pulled.pull(now_, deadline);
    if (options_.keepAudio) audio_.insert(audio_.end(), mixed.begin(), mixed.end());
    if (options_.onAudio) options_.onAudio(output_.pulled.format, mixed);
}

void HeadlessHost::latchFrame(const Display& display, bool ticked, uint32_t ticks) {
    ++retraces_;
    if (options_.onRetrace) options_.onRetrace(display);
    if (ticked && options_.onTickFrame) options_.onTickFrame(display, ticks);
}

std::optional<int> HeadlessHost::pollInput(KeyBuffer& keys, uint32_t ticks) {
    // Stops once ticks are past the limit, not equal to it: with stopAfterTick 100, tick 100 still
    // runs and tick 101 ends the run with status 0.
    if (options_.stopAfterTick != 0 && ticks > options_.stopAfterTick) return 0;
    bool progress = ticks != lastTicks_;
    while (nextKey_ < options_.keys.size() && options_.keys[nextKey_].tick <= ticks &&
           options_.keys[nextKey_].retrace <= retraces_) {
        pushKey(keys, options_.keys[nextKey_++].key);
        progress = true;
    }
    if (progress) {
        lastTicks_ = ticks;
        lastProgress_ = now_;
    } else if (now_ - lastProgress_ > Nanos{options_.stuckSeconds} * nanosPerSecond) {
        writeErr(
            "headless run stopped: the show waits for a key or a frame tick that cannot come\n");
        return stuckStatus;
    }
    return std::nullopt;
}

void HeadlessHost::sceneStarted(const char* name) {
    if (options_.onScene) options_.onScene(name);
}

std::time_t HeadlessHost::timeOfDay() {
    return options_.timeOfDay + static_cast<std::time_t>(now_ / nanosPerSecond);
}

void HeadlessHost::writeOut(std::string_view text) {
    out_ += text;
    if (options_.echo) std::fwrite(text.data(), 1, text.size(), stdout);
}

void HeadlessHost::writeErr(std::string_view text) {
    err_ += text;
    if (options_.echo) std::fwrite(text.data(), 1, text.size(), stderr);
}

std::span<AudioOutput* const> HeadlessHost::audioOutputs() {
    return outputs_;
}
