// FRELK2.S3M. A slow, warm tune for the end scroller: electric piano and vibraphone over
// major-seventh chords, brushed drums. Two themes and two bridges, an interlude where the piano
// turns into a music box (tracker arpeggio) over swelling pads, the vibraphone's motor vibrato
// on its long notes, and everything sliding away into the intro.
#include "data/arrangement.h"
#include "data/drum_synth.h"
#include "data/sample_pack.h"
#include "data/show_songs.h"
#include "data/tone_synth.h"

namespace {

// Sample numbers, 1-based as Voice expects: kickSample is 1 and each name counts on by one, so
// makeSamples must list its eight samples in this order. Swapping two entries without the enum
// gives those voices each other's sound.
enum : uint8_t { kickSample = 1, rimSample, shakerSample, swellSample, bassSample, vibesSample, pianoSample, padSample };

std::vector<S3mSample> makeSamples() {
    return {
        makeKickSample("Soft kick", KickShape{110.0f, 42.0f, 0.04f, 0.25f, 0.15f, 0.5f}, 48),
        makeSnareSample("Rim", SnareShape{420.0f, 0.02f, 0.05f, 0.7f, 0.2f}, 36),
        makeNoiseSample("Shaker", NoiseShape{0.01f, 0.04f, 0.9f, 0.15f, 0x5AAC0001u}, 28),
        makeNoiseSample("Swell", NoiseShape{0.6f, 0.5f, 0.7f, 1.6f, 0x5E110001u}, 30),
        makeToneSample("Round bass",
                       ToneShape{256,
                                 {{Wave::triangle, 1, 1.0f}, {Wave::saw, 1, 0.25f}},
                                 40,
                                 6000,
                                 0.5f,
                                 8.0f,
                                 4.0f},
                       52),
        // Modulator at four times the carrier: the bright, hollow strike of a vibraphone bar.
        makeFmSample("Vibes", FmShape{64, 4, 1.5f, 0.2f, 8, 30000, 0.12f}, 44),
        makeFmSample("Electric piano", FmShape{64, 1, 1.8f, 0.4f, 10, 14000, 0.1f}, 34),
        makeToneSample(
            "Warm pad",
            ToneShape{
                12800,
                {{Wave::triangle, 200, 1.0f}, {Wave::saw, 201, 0.4f}, {Wave::triangle, 199, 1.0f}},
                8000,
                4000,
                0.9f,
                2.5f,
                4.0f},
            26),
    };
}

// Twelve channels, 0 to 11, one pan each. The hat and open hat share channel 2 and the shaker
// sample. The bass is written 24 semitones (two octaves) from its sounding pitch and the piano
// arpeggio 12; the music box uses the same piano sample on channel 11. The echo replays the vibes
// on channel 6, three rows later at volume 16.
Band makeBand() {
    return Band{
        .kick = {0, kickSample},
        .snare = {1, rimSample},
        .hat = {2, shakerSample},
        .cymbal = {3, swellSample},
        .openHat = {2, shakerSample},
        .bass = {4, bassSample, 24},
        .lead = {5, vibesSample},
        .echo = {6, vibesSample},
        .arp = {10, pianoSample, 12},
        .chip = {11, pianoSample},
        .pad = {{{7, padSample}, {8, padSample}, {9, padSample}}},
        .echoDelayRows = 3,
        .echoVolume = 16,
    };
}

// Kick, rim, shaker, swell, bass, vibes, echo, three pad voices, piano, music box.
constexpr std::array<uint8_t, 12> pans = {7, 9, 11, 4, 7, 5, 11, 3, 8, 12, 10, 6};

// Pitches count semitones from C-0, so fmaj7 is A3 C4 E4 = 45, 48, 52 over F1 = 17. Roots sit in
// octaves 1 and 2, and the tones stay between G3 and F4.
struct Chords {
    Chord fmaj7 = chordOf("A3 C4 E4", "F1");
    Chord em7 = chordOf("G3 B3 D4", "E1");
    Chord dm7 = chordOf("A3 C4 F4", "D2");
    Chord cmaj7 = chordOf("G3 B3 E4", "C2");
    Chord am7 = chordOf("G3 C4 E4", "A1");
    Chord g = chordOf("G3 B3 D4", "G1");
    Chord c = chordOf("G3 C4 E4", "C2");
};

// Four lines of sixteen tokens, one a row: 64 rows, four bars, one pattern. A pitch starts a note,
// '-' lets it ring, '/' glides to the pitch and '^' cuts. A5 is 5 × 12 + 9 = 69.
constexpr std::string_view themeATune = R"(
    A5 - - - - - - - G5 - - - E5 - - -
    G5 - - - - - - - - - - - D5 - E5 -
    F5 - - - - - - - E5 - - - C5 - - -
    E5 - - - - - - - - - - - - - - -)";
constexpr std::string_view themeBTune = R"(
    C6 - - - - - A5 - - - G5 - A5 - - -
    B5 - - - - - G5 - - - - - E5 - - -
    A5 - - - - - F5 - - - E5 - D5 - - -
    E5 - - - - - - - G5 - - - - - - -)";
constexpr std::string_view bridgeTune = R"(
    E5 - - - - - - - C5 - - - E5 - - -
    F5 - - - - - - - A5 - - - - - - -
    G5 - - - - - - - B5 - - - D6 - - -
    C6 - - - - - - - - - - - - - - -)";
constexpr std::string_view themeCTune = R"(
    F5 - - - - - E5 - D5 - - - - - A4 -
    B4 - - - - - - - D5 - - - G5 - - -
    E5 - - - - - - - /G5 - - - B5 - - -
    A5 - - - - - - - - - - - G5 - E5 -)";
constexpr std::string_view themeC2Tune = R"(
    A5 - - - - - G5 - F5 - - - E5 - D5 -
    D5 - - - - - - - /B4 - - - D5 - G5 -
    G5 - - - E5 - - - C5 - - - E5 - G5 -
    /A5 - - - - - - - - - - - ^ - - -)";
constexpr std::string_view bridgeTwoTune = R"(
    C6 - - - - - - - B5 - - - A5 - - -
    B5 - - - - - - - /D6 - - - - - - -
    B5 - - - - - - - G5 - - - E5 - - -
    C6 - - - - - - - /A5 - - - - - - -)";
constexpr std::string_view outroTune = R"(
    A5 - - - - - - - G5 - - - E5 - - -
    D5 - - - - - - - - - - - E5 - - -
    C5 - - - - - - - - - - - - - - -
    ^ - - - - - - - - - - - - - - -)";

// One character a row over a sixteen-row bar with the beats on rows 0, 4, 8 and 12. The kick
// strikes rows 0 and 10, the rim beat three alone, and the shaker each beat with ghost notes on
// the off-beat eighths.
constexpr std::string_view slowKick = "x.........x.....";
constexpr std::string_view rimOnThree = "........x.......";
constexpr std::string_view shakerFigure = "x.o.x.o.x.o.x.o.";
// Chord tones on the eighths, 0 the lowest and 3 the lowest an octave up: over fmaj7 (A3 C4 E4) it
// plays A3 C4 E4 C4 A4 E4 C4 E4.
constexpr std::string_view pianoFigure = "0.1.2.1.3.2.1.2.";

// Tone portamento speed of the vibraphone's glides.
constexpr uint8_t glideSpeed = 0x06;
// The vibraphone's motor: a slow, shallow vibrato under every held note.
constexpr uint8_t vibesMotor = 0x32;

// Index of each section in the patterns vector. makePatterns pushes sections in this order and
// orders names patterns by these values, so a new section needs its enumerator and its push in the
// same place.
enum Pattern : uint8_t {
    introPattern,
    themeAPattern,
    themeBPattern,
    themeA2Pattern,
    bridgePattern,
    outroPattern,
    interludePattern,
    themeCPattern,
    themeC2Pattern,
    bridgeTwoPattern
};

// Makes one pattern per Section through arrangeSection. Designated initializers must follow
// Section's member order; members left out keep their defaults, and a copied Section keeps every
// member it does not set.
std::vector<S3mPattern> makePatterns(const Band& band) {
    const Chords ch;
    const std::array<Chord, 4> theme = {ch.fmaj7, ch.em7, ch.dm7, ch.cmaj7};
    const std::array<Chord, 4> bridge = {ch.am7, ch.dm7, ch.g, ch.c};
    const std::array<Chord, 4> interlude = {ch.am7, ch.fmaj7, ch.dm7, ch.g};
    const std::array<Chord, 4> themeThree = {ch.dm7, ch.g, ch.cmaj7, ch.am7};
    const std::array<Chord, 4> bridgeTwo = {ch.fmaj7, ch.g, ch.em7, ch.am7};

    const Section intro{.chords = theme,
                        .arp = pianoFigure,
                        .padVolumes = {20, 26, 30, 34},
                        .arpVolume = 20,
                        .padSwell = true};
    const Section themeA{.chords = theme,
                         .lead = themeATune,
                         .bass = "R.......R...O...",
                         .kick = slowKick,
                         .snare = rimOnThree,
                         .hat = shakerFigure,
                         .hatLevel = 20,
                         .drumLevel = 44,
                         .padVolumes = {30, 30, 30, 30},
                         .leadSlide = glideSpeed,
                         .leadVibrato = vibesMotor,
                         .crash = true};
    // themeB keeps themeA's chords, bass, drums, glide speed and vibrato. It changes the tune,
    // drops the crash and adds the piano figure.
    Section themeB = themeA;
    themeB.lead = themeBTune;
    themeB.crash = false;
    themeB.arp = pianoFigure;
    themeB.arpVolume = 18;
    Section themeA2 = themeA;
    themeA2.arp = "0123.2103210.123";
    themeA2.arpVolume = 22;
    const Section bridgeSection{.chords = bridge,
                                .lead = bridgeTune,
                                .bass = "R.....R.....F...",
                                .arp = pianoFigure,
                                .kick = slowKick,
                                .hat = shakerFigure,
                                .hatLevel = 16,
                                .drumLevel = 40,
                                .padVolumes = {32, 32, 32, 32},
                                .arpVolume = 20,
                                .leadVibrato = vibesMotor,
                                .crash = true};
    const Section interludeSection{.chords = interlude,
                                   .bass = "R...............",
                                   .chip = "x-------x-------",
                                   .hat = "x...o...x...o...",
                                   .hatLevel = 14,
                                   .padVolumes = {24, 28, 30, 32},
                                   .chipVolume = 22,
                                   .padSwell = true,
                                   .crash = true};
    // themeC moves the theme onto Dm7, G, Cmaj7, Am7 and keeps themeA's glideSpeed, which its
    // tune's glide onto G5 (and themeC2's onto B4 and A5) relies on.
    Section themeC = themeA;
    themeC.chords = themeThree;
    themeC.lead = themeCTune;
    themeC.arp = "0.1.2.3.2.1.0...";
    themeC.arpVolume = 16;
    Section themeC2 = themeC;
    themeC2.lead = themeC2Tune;
    themeC2.crash = false;
    themeC2.chip = "x-------x-------";
    themeC2.chipVolume = 14;
    Section bridgeTwoSection = bridgeSection;
    bridgeTwoSection.chords = bridgeTwo;
    bridgeTwoSection.lead = bridgeTwoTune;
    // bridgeTwoTune glides onto D6 and A5, and writeSteps throws on a glide without a speed.
    // bridgeSection, which this copies, sets no leadSlide, so it is set here.
    bridgeTwoSection.leadSlide = glideSpeed;
    bridgeTwoSection.snare = rimOnThree;
    const Section outro{.chords = theme,
                        .lead = outroTune,
                        .bass = "R...............",
                        .arp = pianoFigure,
                        .padVolumes = {30, 30, 30, 30},
                        .arpVolume = 16,
                        .leadVibrato = vibesMotor,
                        .fadeOut = true};

    std::vector<S3mPattern> patterns;
    // In the order of the Pattern numbers.
    for (const Section* section : std::initializer_list<const Section*>{
             &intro, &themeA, &themeB, &themeA2, &bridgeSection, &outro, &interludeSection, &themeC,
             &themeC2, &bridgeTwoSection}) {
        patterns.push_back(arrangeSection(*section, band));
    }
    return patterns;
}

}  // namespace

// At speed 6 and tempo 90 a row lasts 6 × 2.5 / 90 = 1/6 s, and a beat of 4 rows lasts 0.667 s,
// which is 90 BPM. The 15 orders of 64 rows take 960 / 6 = 160 s, the 2 min 40 s before the loop.
S3mSong makeCreditsSong() {
    const Band band = makeBand();
    S3mSong song;
    song.name = "Frelkfest credits";
    song.initialSpeed = 6;
    song.initialTempo = 90;
    song.globalVolume = 64;
    song.masterVolume = 48;
    song.channelPans.assign(pans.begin(), pans.end());
    song.samples = makeSamples();
    song.patterns = makePatterns(band);
    // After bridgeTwo the first theme returns (A, B, A2), then the interlude and bridge play again
    // in swapped order before the outro. Repeated sections are named again here, not stored twice.
    song.orders = {introPattern,     themeAPattern,    themeBPattern, themeA2Pattern,
                   bridgePattern,    interludePattern, themeCPattern, themeC2Pattern,
                   bridgeTwoPattern, themeAPattern,    themeBPattern, themeA2Pattern,
                   interludePattern, bridgePattern,    outroPattern};
    // closeLoop gets the finished song, orders included, so it has to stay after the orders are
    // assigned.
    closeLoop(song, band);
    return song;
}
