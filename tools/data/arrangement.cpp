#include "data/arrangement.h"

#include <algorithm>

namespace {

void writeDrums(S3mPattern& pattern, const Section& section, const Band& band) {
    constexpr int kLastBar = 3 * kRowsPerBar;
    if (!section.kick.empty()) writeHits(pattern, band.kick, section.kick, section.drumLevel);
    if (section.snareRoll) {
        // Backbeat for two bars, then eighths, then sixteenths swelling into the next section.
        writeHits(pattern, band.snare, "....x.......x...", section.drumLevel, 0, 2 * kRowsPerBar);
        for (int row = 2 * kRowsPerBar; row < kS3mRows; ++row) {
            if (row < kLastBar && row % 2 != 0) continue;
            const int level = 20 + (row - 2 * kRowsPerBar) * 44 / (2 * kRowsPerBar);
            writeHits(pattern, band.snare, "x", static_cast<uint8_t>(level), row, row + 1);
        }
    } else if (!section.snare.empty()) {
        const bool fill = !section.snareFill.empty();
        writeHits(pattern, band.snare, section.snare, section.drumLevel, 0,
                  fill ? kLastBar : kS3mRows);
        if (fill) writeHits(pattern, band.snare, section.snareFill, section.drumLevel, kLastBar);
    }
    if (!section.hat.empty()) writeHits(pattern, band.hat, section.hat, section.hatLevel);
    if (!section.openHat.empty()) {
        writeHits(pattern, band.openHat, section.openHat, section.hatLevel);
    }
    if (section.crash) writeHits(pattern, band.cymbal, "X", section.drumLevel, 0, 1);
}

void writeFade(S3mPattern& pattern, const Band& band, uint8_t padVolume) {
    for (int row = 4; row < kS3mRows; row += 4) {
        const auto fade = [row](int from) {
            return static_cast<uint8_t>(from * (kS3mRows - row) / kS3mRows);
        };
        for (const Voice& voice : band.pad)
            pattern.rows[row][voice.channel].volume = fade(padVolume);
        pattern.rows[row][band.bass.channel].volume = fade(kS3mMaxVolume);
        pattern.rows[row][band.lead.channel].volume = fade(kS3mMaxVolume);
    }
}

}  // namespace

S3mPattern arrangeSection(const Section& section, const Band& band) {
    S3mPattern pattern;
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = section.chords[static_cast<size_t>(bar)];
        if (section.padVolumes[static_cast<size_t>(bar)] != 0) {
            writeChord(pattern, band.pad, chord, bar, section.padVolumes[static_cast<size_t>(bar)]);
        }
        if (!section.bass.empty()) writeFigure(pattern, band.bass, chord, bar, section.bass);
        if (!section.arp.empty()) {
            writeFigure(pattern, band.arp, chord, bar, section.arp, section.arpVolume);
        }
    }
    if (!section.lead.empty()) {
        writeSteps(pattern, band.lead, 0, section.lead);
        writeEcho(pattern, band.lead.channel, band.echo.channel, band.echoDelayRows,
                  band.echoVolume);
    }
    writeDrums(pattern, section, band);
    if (section.fadeOut) {
        writeFade(pattern, band,
                  *std::max_element(section.padVolumes.begin(), section.padVolumes.end()));
    }
    return pattern;
}

void closeLoop(S3mSong& song, const Band& band) {
    S3mPattern& first = song.patterns.at(song.orders.front());
    setCommand(first, 0, band.kick.channel, 'A', song.initialSpeed);
    setCommand(first, 0, band.snare.channel, 'T', song.initialTempo);
    setCommand(song.patterns.at(song.orders.back()), kS3mRows - 1, band.kick.channel, 'B', 0);
}
