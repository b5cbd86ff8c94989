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

enum : uint8_t { kKick = 1, kRim, kShaker, kSwell, kBass, kVibes, kPiano, kPad };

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

Band makeBand() {
    return Band{
        .kick = {0, kKick},
        .snare = {1, kRim},
        .hat = {2, kShaker},
        .cymbal = {3, kSwell},
        .openHat = {2, kShaker},
        .bass = {4, kBass, 24},
        .lead = {5, kVibes},
        .echo = {6, kVibes},
        .arp = {10, kPiano, 12},
        .chip = {11, kPiano},
        .pad = {{{7, kPad}, {8, kPad}, {9, kPad}}},
        .echoDelayRows = 3,
        .echoVolume = 16,
    };
}

// Kick, rim, shaker, swell, bass, vibes, echo, three pad voices, piano, music box.
constexpr std::array<uint8_t, 12> kPans = {7, 9, 11, 4, 7, 5, 11, 3, 8, 12, 10, 6};

struct Chords {
    Chord fmaj7 = chordOf("A3 C4 E4", "F1");
    Chord em7 = chordOf("G3 B3 D4", "E1");
    Chord dm7 = chordOf("A3 C4 F4", "D2");
    Chord cmaj7 = chordOf("G3 B3 E4", "C2");
    Chord am7 = chordOf("G3 C4 E4", "A1");
    Chord g = chordOf("G3 B3 D4", "G1");
    Chord c = chordOf("G3 C4 E4", "C2");
};

constexpr std::string_view kThemeA = R"(
    A5 - - - - - - - G5 - - - E5 - - -
    G5 - - - - - - - - - - - D5 - E5 -
    F5 - - - - - - - E5 - - - C5 - - -
    E5 - - - - - - - - - - - - - - -)";
constexpr std::string_view kThemeB = R"(
    C6 - - - - - A5 - - - G5 - A5 - - -
    B5 - - - - - G5 - - - - - E5 - - -
    A5 - - - - - F5 - - - E5 - D5 - - -
    E5 - - - - - - - G5 - - - - - - -)";
constexpr std::string_view kBridge = R"(
    E5 - - - - - - - C5 - - - E5 - - -
    F5 - - - - - - - A5 - - - - - - -
    G5 - - - - - - - B5 - - - D6 - - -
    C6 - - - - - - - - - - - - - - -)";
constexpr std::string_view kThemeC = R"(
    F5 - - - - - E5 - D5 - - - - - A4 -
    B4 - - - - - - - D5 - - - G5 - - -
    E5 - - - - - - - /G5 - - - B5 - - -
    A5 - - - - - - - - - - - G5 - E5 -)";
constexpr std::string_view kThemeC2 = R"(
    A5 - - - - - G5 - F5 - - - E5 - D5 -
    D5 - - - - - - - /B4 - - - D5 - G5 -
    G5 - - - E5 - - - C5 - - - E5 - G5 -
    /A5 - - - - - - - - - - - ^ - - -)";
constexpr std::string_view kBridgeTwo = R"(
    C6 - - - - - - - B5 - - - A5 - - -
    B5 - - - - - - - /D6 - - - - - - -
    B5 - - - - - - - G5 - - - E5 - - -
    C6 - - - - - - - /A5 - - - - - - -)";
constexpr std::string_view kOutro = R"(
    A5 - - - - - - - G5 - - - E5 - - -
    D5 - - - - - - - - - - - E5 - - -
    C5 - - - - - - - - - - - - - - -
    ^ - - - - - - - - - - - - - - -)";

constexpr std::string_view kSlowKick = "x.........x.....";
constexpr std::string_view kRimOnThree = "........x.......";
constexpr std::string_view kShakerFigure = "x.o.x.o.x.o.x.o.";
constexpr std::string_view kPianoFigure = "0.1.2.1.3.2.1.2.";

// Tone portamento speed of the vibraphone's glides.
constexpr uint8_t kGlide = 0x06;
// The vibraphone's motor: a slow, shallow vibrato under every held note.
constexpr uint8_t kVibesMotor = 0x32;

enum Pattern : uint8_t {
    kIntroPattern,
    kThemeAPattern,
    kThemeBPattern,
    kThemeA2Pattern,
    kBridgePattern,
    kOutroPattern,
    kInterludePattern,
    kThemeCPattern,
    kThemeC2Pattern,
    kBridgeTwoPattern
};

std::vector<S3mPattern> makePatterns(const Band& band) {
    const Chords ch;
    const std::array<Chord, 4> theme = {ch.fmaj7, ch.em7, ch.dm7, ch.cmaj7};
    const std::array<Chord, 4> bridge = {ch.am7, ch.dm7, ch.g, ch.c};
    const std::array<Chord, 4> interlude = {ch.am7, ch.fmaj7, ch.dm7, ch.g};
    const std::array<Chord, 4> themeThree = {ch.dm7, ch.g, ch.cmaj7, ch.am7};
    const std::array<Chord, 4> bridgeTwo = {ch.fmaj7, ch.g, ch.em7, ch.am7};

    const Section intro{.chords = theme,
                        .arp = kPianoFigure,
                        .padVolumes = {20, 26, 30, 34},
                        .arpVolume = 20,
                        .padSwell = true};
    const Section themeA{.chords = theme,
                         .lead = kThemeA,
                         .bass = "R.......R...O...",
                         .kick = kSlowKick,
                         .snare = kRimOnThree,
                         .hat = kShakerFigure,
                         .hatLevel = 20,
                         .drumLevel = 44,
                         .padVolumes = {30, 30, 30, 30},
                         .leadSlide = kGlide,
                         .leadVibrato = kVibesMotor,
                         .crash = true};
    Section themeB = themeA;
    themeB.lead = kThemeB;
    themeB.crash = false;
    themeB.arp = kPianoFigure;
    themeB.arpVolume = 18;
    Section themeA2 = themeA;
    themeA2.arp = "0123.2103210.123";
    themeA2.arpVolume = 22;
    const Section bridgeSection{.chords = bridge,
                                .lead = kBridge,
                                .bass = "R.....R.....F...",
                                .arp = kPianoFigure,
                                .kick = kSlowKick,
                                .hat = kShakerFigure,
                                .hatLevel = 16,
                                .drumLevel = 40,
                                .padVolumes = {32, 32, 32, 32},
                                .arpVolume = 20,
                                .leadVibrato = kVibesMotor,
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
    Section themeC = themeA;
    themeC.chords = themeThree;
    themeC.lead = kThemeC;
    themeC.arp = "0.1.2.3.2.1.0...";
    themeC.arpVolume = 16;
    Section themeC2 = themeC;
    themeC2.lead = kThemeC2;
    themeC2.crash = false;
    themeC2.chip = "x-------x-------";
    themeC2.chipVolume = 14;
    Section bridgeTwoSection = bridgeSection;
    bridgeTwoSection.chords = bridgeTwo;
    bridgeTwoSection.lead = kBridgeTwo;
    bridgeTwoSection.leadSlide = kGlide;
    bridgeTwoSection.snare = kRimOnThree;
    const Section outro{.chords = theme,
                        .lead = kOutro,
                        .bass = "R...............",
                        .arp = kPianoFigure,
                        .padVolumes = {30, 30, 30, 30},
                        .arpVolume = 16,
                        .leadVibrato = kVibesMotor,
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

S3mSong makeCreditsSong() {
    const Band band = makeBand();
    S3mSong song;
    song.name = "Frelkfest credits";
    song.initialSpeed = 6;
    song.initialTempo = 90;
    song.globalVolume = 64;
    song.masterVolume = 48;
    song.channelPans.assign(kPans.begin(), kPans.end());
    song.samples = makeSamples();
    song.patterns = makePatterns(band);
    song.orders = {kIntroPattern,     kThemeAPattern,    kThemeBPattern, kThemeA2Pattern,
                   kBridgePattern,    kInterludePattern, kThemeCPattern, kThemeC2Pattern,
                   kBridgeTwoPattern, kThemeAPattern,    kThemeBPattern, kThemeA2Pattern,
                   kInterludePattern, kBridgePattern,    kOutroPattern};
    closeLoop(song, band);
    return song;
}
