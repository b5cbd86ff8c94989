// FRELK1.S3M. Intro, two verses, choruses, a breakdown where the chip arpeggio takes over, a
// solo, a bridge that builds, a last double chorus and an outro that fades into the jump back to
// the top. Long lead notes get delayed vibrato, some glide into place (tone portamento), the pads
// swell in on fine volume slides and the outro slides away.
#include "data/arrangement.h"
#include "data/drum_synth.h"
#include "data/sample_pack.h"
#include "data/show_songs.h"
#include "data/tone_synth.h"

namespace {

// Sample numbers.
enum : uint8_t {
    // Starts at 1 because Voice takes 1-based sample numbers; each later name counts on by one, so
    // makeSamples must list its ten samples in this order, with chipSample's last.
    kickSample = 1,
    snareSample,
    closedHatSample,
    openHatSample,
    crashSample,
    bassSample,
    leadSample,
    padSample,
    pluckSample,
    chipSample
};

// Ten samples, position n holding sample n+1 as the enum numbers them; any reordering has to be
// made in both places.
std::vector<S3mSample> makeSamples() {
    return {
        makeKickSample("Kick", KickShape{150.0f, 46.0f, 0.035f, 0.2f, 0.5f, 0.45f}, 64),
        makeSnareSample("Snare", SnareShape{190.0f, 0.06f, 0.13f, 1.3f, 0.35f}, 56),
        makeNoiseSample("Closed hat", NoiseShape{0.0f, 0.02f, 0.95f, 0.12f, 0x4A700001u}, 40),
        makeNoiseSample("Open hat", NoiseShape{0.0f, 0.15f, 0.95f, 0.5f, 0x4A700002u}, 36),
        makeNoiseSample("Crash", NoiseShape{0.002f, 0.55f, 0.8f, 1.8f, 0xC4A50001u}, 40),
        // One 256-frame cycle: two octaves below the written note, with 127 partials of room.
        makeToneSample(
            "Bass",
            ToneShape{
                256, {{Wave::saw, 1, 1.0f}, {Wave::square, 1, 0.5f}}, 40, 5000, 0.55f, 26.0f, 7.0f},
            56),
        makeToneSample("Lead",
                       ToneShape{6400,
                                 {{Wave::saw, 100, 1.0f}, {Wave::saw, 101, 0.8f}},
                                 60,
                                 3000,
                                 0.7f,
                                 14.0f,
                                 7.0f},
                       44),
        makeToneSample(
            "Pad",
            ToneShape{12800,
                      {{Wave::saw, 200, 1.0f}, {Wave::saw, 201, 0.8f}, {Wave::saw, 199, 0.8f}},
                      4000,
                      3000,
                      0.85f,
                      3.0f,
                      5.0f},
            28),
        makeToneSample(
            "Pluck",
            ToneShape{
                64, {{Wave::square, 1, 1.0f}, {Wave::saw, 1, 0.5f}}, 10, 6000, 0.0f, 16.0f, 2.0f},
            36),
        // A bare square, a single 64-frame cycle looped: the arpeggio chip of the era.
        makeToneSample("Chip",
                       ToneShape{64, {{Wave::square, 1, 1.0f}}, 16, 1200, 0.75f, 20.0f, 9.0f}, 40),
    };
}

// Twelve channels, 0 to 11, one pan each. Unlike the credits band, the open hat shares channel 3
// with the crash instead of the closed hats' channel 2. The bass is written two octaves (24
// semitones) from its sounding pitch, as its 256-frame cycle sounds two octaves low; the pluck
// arpeggio is written 12 away. The echo repeats the lead sample on channel 6, three rows later at
// volume 18.
Band makeBand() {
    return Band{
        .kick = {0, kickSample},
        .snare = {1, snareSample},
        .hat = {2, closedHatSample},
        .cymbal = {3, crashSample},
        .openHat = {3, openHatSample},
        .bass = {4, bassSample, 24},
        .lead = {5, leadSample},
        .echo = {6, leadSample},
        .arp = {10, pluckSample, 12},
        .chip = {11, chipSample},
        .pad = {{{7, padSample}, {8, padSample}, {9, padSample}}},
        .echoDelayRows = 3,
        .echoVolume = 18,
    };
}

// Kick, snare, hat, cymbal, bass, lead, echo, three pad voices, arpeggio, chip.
constexpr std::array<uint8_t, 12> pans = {7, 8, 10, 5, 7, 6, 11, 3, 8, 12, 10, 4};

// Triads over a separate bass note: am is A3 C4 E4 = 45, 48, 52 over A1 = 21. bb and e bring Bb
// and G# into A minor for the bridge, whose last chord is e under the tune's G#5.
struct Chords {
    Chord am = chordOf("A3 C4 E4", "A1");
    Chord f = chordOf("A3 C4 F4", "F1");
    Chord c = chordOf("G3 C4 E4", "C2");
    Chord g = chordOf("G3 B3 D4", "G1");
    Chord em = chordOf("G3 B3 E4", "E1");
    Chord dm = chordOf("A3 D4 F4", "D2");
    Chord bb = chordOf("Bb3 D4 F4", "Bb1");
    Chord e = chordOf("G#3 B3 E4", "E1");
};

// verseLeadA ends with a cut at row 48 + 12 = 60, which leaves a rest before the next tune comes
// in.
constexpr std::string_view verseLeadA = R"(
    E5 - - - - - D5 - C5 - - - A4 - - -
    C5 - - - - - A4 - F4 - - - A4 - C5 -
    E5 - - - - - G5 - E5 - - - C5 - D5 -
    D5 - - - - - - - B4 - - - ^ - - -)";
constexpr std::string_view verseLeadB = R"(
    A5 - - - G5 - E5 - - - D5 - E5 - - -
    C5 - - - - - - - A4 - C5 - D5 - - -
    E5 - - - G5 - - - A5 - G5 - E5 - D5 -
    B4 - - - - - - - D5 - - - ^ - - -)";
constexpr std::string_view chorusLeadA = R"(
    A5 - - - - - - - G5 - - - F5 - - -
    G5 - - - - - D5 - - - - - B4 - - -
    E5 - - - G5 - - - B5 - - - A5 - G5 -
    A5 - - - - - - - - - - - ^ - - -)";
// Last bar: A5 on row 48, glides to E5, G5 and A5 two rows apart from row 56, then a cut on row
// 63, the pattern's last.
constexpr std::string_view chorusLeadB = R"(
    C6 - - - - - A5 - - - F5 - A5 - C6 -
    D6 - - - - - B5 - - - G5 - - - D5 -
    E5 - - - B5 - - - G5 - - - E5 - - -
    A5 - - - - - - - /E5 - /G5 - /A5 - - ^)";
constexpr std::string_view bridgeLeadA = R"(
    F5 - - - - - - - E5 - - - D5 - - -
    E5 - - - - - - - C5 - - - A4 - - -
    D5 - - - - - - - F5 - - - Bb5 - - -
    G#5 - - - - - - - - - - - ^ - - -)";
constexpr std::string_view bridgeLeadB = R"(
    A5 - - - - - - - F5 - - - D5 - - -
    E5 - - - - - - - A5 - - - C6 - - -
    Bb5 - - - - - - - A5 - - - F5 - - -
    E5 - - - - - - - G#5 - - - B5 - - -)";
// Each bar holds a note for eight rows and then glides to the next, so breakdownB, which plays it,
// sets leadSlide.
constexpr std::string_view breakdownLead = R"(
    E5 - - - - - - - /A5 - - - - - - -
    F5 - - - - - - - /C6 - - - - - - -
    G5 - - - - - - - /E5 - - - - - - -
    D5 - - - - - - - /B4 - - - /D5 - - -)";
constexpr std::string_view soloLeadA = R"(
    A5 - C6 - A5 - G5 - F5 - - - A5 - C6 -
    D6 - - - /B5 - - - G5 - D5 - G5 - B5 -
    E6 - - - D6 - B5 - G5 - - - E5 - G5 -
    A5 - - - - - - - /C6 - - - A5 - - -)";
constexpr std::string_view soloLeadB = R"(
    C6 - - - /D6 - - - E6 - D6 - C6 - A5 -
    B5 - - - - - G5 - /A5 - B5 - D6 - - -
    E5 - - - G#5 - - - B5 - - - E6 - - -
    A5 - - - - - - - - - - - ^ - - -)";
constexpr std::string_view outroLeadA = R"(
    E5 - - - - - D5 - C5 - - - A4 - - -
    C5 - - - - - - - ^ - - - - - - -
    E5 - - - - - D5 - C5 - - - - - - -
    B4 - - - - - - - - - - - ^ - - -)";
// A4 for a bar, a cut on row 16, then 47 rows with nothing new, so the lead is silent into the
// fade.
constexpr std::string_view outroLeadB = R"(
    A4 - - - - - - - - - - - - - - -
    ^ - - - - - - - - - - - - - - -
    - - - - - - - - - - - - - - - -
    - - - - - - - - - - - - - - - -)";

// Tone portamento speed of the lead's glides: a few semitones in a row or two.
constexpr uint8_t glideSpeed = 0x08;

// Storage order follows the pushes in makePatterns. Breakdown and solo are stored after the outro
// but play before the bridge, because orders alone decides play order.
enum Pattern : uint8_t {
    introAPattern,
    introBPattern,
    verseAPattern,
    verseBPattern,
    chorusAPattern,
    chorusBPattern,
    verseA2Pattern,
    verseB2Pattern,
    bridgeAPattern,
    bridgeBPattern,
    chorusA2Pattern,
    chorusB2Pattern,
    outroAPattern,
    outroBPattern,
    breakdownAPattern,
    breakdownBPattern,
    soloAPattern,
    soloBPattern
};

// With beats on rows 0, 4, 8 and 12, the kick hits every beat and the backbeat hits rows 4 and 12.
// eighthHats ghosts the beats and accents the off-beats; sixteenthHats fills every row, accenting
// the off-beat eighths.
constexpr std::string_view fourOnTheFloor = "x...x...x...x...";
constexpr std::string_view backbeat = "....x.......x...";
constexpr std::string_view eighthHats = "o.X.o.X.o.X.o.X.";
constexpr std::string_view sixteenthHats = "oxXxoxXxoxXxoxXx";

// Most sections are copies. verseB comes from verseA, chorusB from chorusA and soloB from soloA,
// the second verses and last choruses from those, and each copy keeps what it does not override.
std::vector<S3mPattern> makePatterns(const Band& band) {
    const Chords ch;
    const std::array<Chord, 4> intro = {ch.am, ch.am, ch.f, ch.g};
    const std::array<Chord, 4> verse = {ch.am, ch.f, ch.c, ch.g};
    const std::array<Chord, 4> chorus = {ch.f, ch.g, ch.em, ch.am};
    const std::array<Chord, 4> bridge = {ch.dm, ch.am, ch.bb, ch.e};
    const std::array<Chord, 4> ending = {ch.am, ch.am, ch.am, ch.am};
    const std::array<Chord, 4> soloChords = {ch.f, ch.g, ch.e, ch.am};

    // The kick hits rows 0, 6 and 10 against the bass on 0, 3, 6, 8 and 11 with an octave on 14.
    // Vibrato 0x43 is speed 4, depth 3 in the H command's info byte.
    const Section verseA{.chords = verse,
                         .lead = verseLeadA,
                         .bass = "R..R..R.R..R..O.",
                         .kick = "x.....x...x.....",
                         .snare = backbeat,
                         .hat = eighthHats,
                         .hatLevel = 22,
                         .padVolumes = {24, 24, 24, 24},
                         .leadSlide = glideSpeed,
                         .leadVibrato = 0x43};
    Section verseB = verseA;
    verseB.lead = verseLeadB;
    verseB.snareFill = "....x.......x.xx";
    Section verseA2 = verseA;
    // verseA2 adds an arpeggio and sixteenth hats. verseB2 copies the same settings onto verseB so
    // that it keeps verseB's tune and fill.
    verseA2.arp = "0121312101213121";
    verseA2.arpVolume = 22;
    verseA2.hat = sixteenthHats;
    Section verseB2 = verseB;
    verseB2.arp = verseA2.arp;
    verseB2.arpVolume = 22;
    verseB2.hat = sixteenthHats;

    const Section chorusA{.chords = chorus,
                          .lead = chorusLeadA,
                          .bass = "R.O.R.O.R.O.R.O.",
                          .arp = "0120120120120123",
                          .kick = fourOnTheFloor,
                          .snare = backbeat,
                          .hat = sixteenthHats,
                          .openHat = "......x.......x.",
                          .hatLevel = 24,
                          .padVolumes = {28, 28, 28, 28},
                          .arpVolume = 28,
                          .leadSlide = glideSpeed,
                          .leadVibrato = 0x54,
                          .crash = true};
    Section chorusB = chorusA;
    chorusB.lead = chorusLeadB;
    chorusB.crash = false;
    chorusB.snareFill = "....x.......xxxx";
    // The last choruses add the chip arpeggio on top.
    Section chorusA2 = chorusA;
    // Descending chord tones, 3 being the lowest an octave up: over f (A3 C4 F4) each beat plays
    // A4 F4 C4 A3.
    chorusA2.arp = "3210321032103210";
    chorusA2.arpVolume = 32;
    chorusA2.chip = "x-------x-------";
    chorusA2.chipVolume = 18;
    Section chorusB2 = chorusB;
    chorusB2.arp = chorusA2.arp;
    chorusB2.arpVolume = 32;
    chorusB2.chip = chorusA2.chip;
    chorusB2.chipVolume = 18;

    // introA has no lead, bass, kick or snare, only off-beat hats on rows 2, 6, 10 and 14 and the
    // swelling pads.
    const Section introA{.chords = intro,
                         .hat = "..x...x...x...x.",
                         .hatLevel = 14,
                         .padVolumes = {20, 24, 28, 30},
                         .padSwell = true};
    // introB adds bass, arpeggio and kick. Its snare figure is all rests, so only snareFill has
    // hits.
    const Section introB{.chords = intro,
                         .bass = "R.......R.......",
                         .arp = "0121312101213121",
                         .kick = fourOnTheFloor,
                         .snare = "................",
                         .snareFill = "....x...x.x.xxxx",
                         .hat = "..x...x...x...x.",
                         .hatLevel = 20,
                         .padVolumes = {28, 28, 28, 28},
                         .arpVolume = 18};
    // The breakdown: drums thin out, the chip arpeggio carries the chords, then the lead glides
    // in over a snare roll.
    const Section breakdownA{.chords = verse,
                             .chip = "x---------------",
                             .kick = "x.......x.......",
                             .hat = "..x...x...x...x.",
                             .hatLevel = 16,
                             .padVolumes = {22, 24, 26, 28},
                             .chipVolume = 30,
                             .padSwell = true,
                             .crash = true};
    const Section breakdownB{.chords = verse,
                             .lead = breakdownLead,
                             .bass = "R.......R.......",
                             .chip = "x-------x-------",
                             .kick = fourOnTheFloor,
                             .hat = eighthHats,
                             .hatLevel = 20,
                             .padVolumes = {26, 26, 26, 26},
                             .chipVolume = 26,
                             .leadSlide = glideSpeed,
                             .leadVibrato = 0x64,
                             .snareRoll = true};
    const Section soloA{.chords = chorus,
                        .lead = soloLeadA,
                        .bass = "R.O.R.O.R.O.R.O.",
                        .chip = "x---x---x---x---",
                        .kick = fourOnTheFloor,
                        .snare = backbeat,
                        .hat = sixteenthHats,
                        .openHat = "......x.......x.",
                        .hatLevel = 24,
                        .padVolumes = {24, 24, 24, 24},
                        .chipVolume = 22,
                        .leadSlide = glideSpeed,
                        .leadVibrato = 0x44,
                        .crash = true};
    // soloB swaps the chords to soloChords, putting e in bar three, where soloLeadB climbs through
    // G#5.
    Section soloB = soloA;
    soloB.chords = soloChords;
    soloB.lead = soloLeadB;
    soloB.crash = false;
    soloB.snareFill = "....x...x.xxxxxx";
    // The bridges set no leadSlide, since neither bridge tune has a glide.
    const Section bridgeA{.chords = bridge,
                          .lead = bridgeLeadA,
                          .bass = "R.......R.....F.",
                          .hat = "..x...x...x...x.",
                          .hatLevel = 20,
                          .padVolumes = {30, 30, 30, 30},
                          .leadVibrato = 0x43,
                          .padSwell = true};
    const Section bridgeB{.chords = bridge,
                          .lead = bridgeLeadB,
                          .bass = "R...R...R...R.O.",
                          .arp = "0123012301230123",
                          .kick = fourOnTheFloor,
                          .hat = eighthHats,
                          .hatLevel = 22,
                          .padVolumes = {30, 30, 30, 30},
                          .arpVolume = 24,
                          .leadVibrato = 0x54,
                          .snareRoll = true};
    const Section outroA{.chords = verse,
                         .lead = outroLeadA,
                         .bass = "R.......R.......",
                         .arp = "0121312101213121",
                         .kick = "x...............",
                         .hat = "..x...x...x...x.",
                         .hatLevel = 18,
                         .padVolumes = {28, 28, 28, 28},
                         .arpVolume = 18,
                         .leadVibrato = 0x43,
                         .crash = true};
    // The ending progression is A minor four times, under the lone A4 and the fade.
    const Section outroB{.chords = ending,
                         .lead = outroLeadB,
                         .bass = "R...............",
                         .padVolumes = {28, 0, 0, 0},
                         .fadeOut = true};

    std::vector<S3mPattern> patterns;
    // In the order of the Pattern numbers.
    for (const Section* section : std::initializer_list<const Section*>{
             &introA, &introB, &verseA, &verseB, &chorusA, &chorusB, &verseA2, &verseB2, &bridgeA,
             &bridgeB, &chorusA2, &chorusB2, &outroA, &outroB, &breakdownA, &breakdownB, &soloA,
             &soloB}) {
        patterns.push_back(arrangeSection(*section, band));
    }
    return patterns;
}

}  // namespace

// At speed 6 and tempo 125 a row lasts 6 × 2.5 / 125 = 0.12 s and a beat 0.48 s, which is 125 BPM.
// The 21 orders of 64 rows make 1344 rows, 161.28 s, the 2 min 41 s before the loop.
S3mSong makeMainSong() {
    const Band band = makeBand();
    S3mSong song;
    song.name = "Frelkfest";
    song.initialSpeed = 6;
    song.initialTempo = 125;
    song.globalVolume = 64;
    song.masterVolume = 48;
    // Pan n is for channel n; the twelve entries cover channels 0 to 11 of makeBand.
    song.channelPans.assign(pans.begin(), pans.end());
    song.samples = makeSamples();
    song.patterns = makePatterns(band);
    // Verses and choruses come round again; the last chorus is played twice.
    song.orders = {introAPattern,  introBPattern,  verseAPattern,   verseBPattern,     chorusAPattern,    chorusBPattern, verseA2Pattern,
                   verseB2Pattern, chorusAPattern, chorusBPattern,  breakdownAPattern, breakdownBPattern, soloAPattern,   soloBPattern,
                   bridgeAPattern, bridgeBPattern, chorusA2Pattern, chorusB2Pattern,   chorusA2Pattern,   outroAPattern,  outroBPattern};
    // closeLoop gets the finished order list, so it stays after the orders are set.
    closeLoop(song, band);
    return song;
}
