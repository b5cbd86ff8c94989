// A song section as a band plays it: chords, a lead line, a bass figure, drum figures and the
// odd flourish, arranged onto the channels of one 64-row pattern.
#pragma once

#include <array>
#include <string_view>

#include "data/score.h"
#include "formats/s3m_song.h"

// Who plays each part: channel, sample and transposition.
struct Band {
    Voice kick;
    Voice snare;
    Voice hat;
    Voice cymbal;
    Voice openHat;
    Voice bass;
    Voice lead;
    Voice echo;
    Voice arp;
    Voice chip;  // the chord as one arpeggiated note
    std::array<Voice, 3> pad;
    int echoDelayRows;
    uint8_t echoVolume;
};

struct Section {
    std::array<Chord, 4> chords;  // one a bar
    std::string_view lead{};      // writeSteps notation over the four bars; empty = tacet
    std::string_view bass{};      // writeFigure notation for every bar; empty = tacet
    std::string_view arp{};       // writeFigure notation for every bar; empty = tacet
    // The tracker arpeggio (J) for every bar, one character a row: 'x' strikes the chord's lowest
    // tone an octave up, '-' holds it, '^' cuts; the note runs through the chord on every tick.
    std::string_view chip{};
    std::string_view kick{};  // writeHits figures; empty = tacet
    std::string_view snare{};
    std::string_view snareFill{};  // replaces the snare in the last bar when given
    std::string_view hat{};
    std::string_view openHat{};
    uint8_t hatLevel = 32;
    uint8_t drumLevel = 56;
    std::array<uint8_t, 4> padVolumes{};  // per bar; 0 leaves the pad out of that bar
    uint8_t arpVolume = 32;
    uint8_t chipVolume = 24;
    uint8_t leadSlide = 0;    // tone portamento speed for glides ("/E5") in the lead
    uint8_t leadVibrato = 0;  // vibrato (H) under the lead's long notes; 0 = none
    bool padSwell = false;    // the pad enters quietly and swells through each bar
    bool crash = false;       // cymbal on the downbeat
    bool snareRoll = false;   // the last two bars build to the next section
    bool fadeOut = false;     // pad, bass and lead slide away to silence over the pattern
};

S3mPattern arrangeSection(const Section& section, const Band& band);

// Restates speed and tempo on the first row the song plays and jumps back to the first order from
// the last row it plays: the loop is explicit and always restarts the same way.
void closeLoop(S3mSong& song, const Band& band);
