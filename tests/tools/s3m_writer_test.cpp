/*
 * Checks the S3M encoder against a small song built here. It reads header fields and channel
 * settings at their fixed offsets and follows parapointers (offsets divided by 16) to the sample
 * headers, the sample data and the packed patterns. It reads the song back through libopenmpt,
 * which must see the same orders, cells, duration and loop. It also lists songs that the encoder
 * must refuse with invalid_argument, each made by spoiling one part of the small song.
 */
#include "formats/s3m_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "module_probe.h"

namespace {

// Reads little-endian, low byte first, so bytes 0x20, 0x13 give 0x1320. Offsets are not checked
// against the vector's size.
uint16_t u16At(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Two 16-bit halves, the low half first.
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t offset) {
    return u16At(bytes, offset) | (uint32_t{u16At(bytes, offset + 2)} << 16);
}

// Each frame is i*7 cut to 8 bits, so frame 40 gives 280 & 0xFF = 24 and the ramp wraps. A looped
// sample loops from frame 100 to its last frame; an unlooped one has both loop bounds at 0.
S3mSample rampSample(std::string name, size_t frames, bool loop) {
    S3mSample sample;
    sample.name = std::move(name);
    for (size_t i = 0; i < frames; ++i) sample.data.push_back(static_cast<uint8_t>(i * 7));
    sample.loop = loop;
    sample.loopBegin = loop ? 100 : 0;
    sample.loopEnd = loop ? static_cast<uint32_t>(frames) : 0;
    sample.volume = 50;
    sample.c2Spd = 16744;
    return sample;
}

// Three orders (so OrdNum needs padding), two patterns, two samples, four channels; pattern 1
// breaks at row 31 so the song's length shows the rows were packed where they belong.
S3mSong smallSong() {
    S3mSong song;
    song.name = "Round trip";
    song.channelPans = {3, 12, 0, 15};
    song.samples = {rampSample("Looped ramp", 3000, true), rampSample("One shot", 1001, false)};
    song.patterns.resize(2);
    S3mPattern& first = song.patterns[0];
    // The fields go note, instrument, volume, command, info: the read-back test finds instrument
    // 1, volume 40, effect A and parameter 6 here.
    first.rows[0][0] = S3mCell{s3mNote(4, 0), 1, 40, s3mCommand('A'), 6};
    first.rows[5][3] = S3mCell{s3mNote(5, 9), 2, s3mNoVolume, 0, 0};
    // The note cut that libopenmpt shows as "^^^".
    first.rows[20][1] = S3mCell{s3mNoteCut, 0, s3mNoVolume, 0, 0};
    first.rows[63][2] = S3mCell{s3mNoNote, 0, 12, 0, 0};
    S3mPattern& second = song.patterns[1];
    second.rows[31][0] = S3mCell{s3mNoNote, 0, s3mNoVolume, s3mCommand('C'), 0};
    // Three entries, which the header stores as four with a padding entry.
    song.orders = {0, 1, 0};
    return song;
}

TEST(S3mWriter, HeaderIsTheOneScreamTracker320Writes) {
    const std::vector<uint8_t> bytes = encodeS3m(smallSong());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "Round trip");
    // 0x1A at 0x1C and file type 16 at 0x1D, as the S3M header has them.
    EXPECT_EQ(bytes[0x1C], 0x1A);
    EXPECT_EQ(bytes[0x1D], 0x10);
    EXPECT_EQ(u16At(bytes, 0x20), 4);  // three orders padded to an even count
    EXPECT_EQ(u16At(bytes, 0x22), 2);
    EXPECT_EQ(u16At(bytes, 0x24), 2);
    // 0x28 holds the tracker version, 0x1320, and 0x2A the sample format value 2.
    EXPECT_EQ(u16At(bytes, 0x28), 0x1320);
    EXPECT_EQ(u16At(bytes, 0x2A), 2);
    EXPECT_EQ(std::string(bytes.begin() + 0x2C, bytes.begin() + 0x30), "SCRM");
    EXPECT_EQ(bytes[0x31], 6);
    EXPECT_EQ(bytes[0x32], 125);
    // Master volume 48 with the 0x80 stereo bit set. The next two bytes are 16 and 0xFC; in the
    // S3M header, 0xFC at 0x35 means a pan table follows.
    EXPECT_EQ(bytes[0x33], 0x80 | 48);
    EXPECT_EQ(bytes[0x34], 16);
    EXPECT_EQ(bytes[0x35], 0xFC);
    // Used channels take ST3 slots without the disabled bit: left pans L1/L2, right pans R1/R2.
    EXPECT_EQ(bytes[0x40], 0);
    EXPECT_EQ(bytes[0x41], 8);
    // Channel 2 (pan 0) is the second left channel, so it takes slot 1 after channel 0's slot 0.
    // Channels 1 and 3 (pans 12 and 15) take R1 = 8 and R2 = 9.
    EXPECT_EQ(bytes[0x42], 1);
    EXPECT_EQ(bytes[0x43], 9);
    // The remaining 28 channel slots are marked unused with 0xFF.
    for (size_t i = 4; i < 32; ++i) EXPECT_EQ(bytes[0x40 + i], 0xFF) << i;
    // The order list starts at 0x60, and entry 3 is the padding entry.
    EXPECT_EQ(bytes[0x60 + 3], 0xFF);

    // The parapointers follow the four-byte order list.
    const size_t pointers = 0x60 + 4;
    // Two sample pointers and two pattern pointers of two bytes each, so the pan table starts 8
    // bytes later. Each used channel's entry is 0x20 | pan, and the fifth channel, which is
    // unused, has 0.
    const size_t panTable = pointers + 2 * (2 + 2);
    EXPECT_EQ(bytes[panTable + 0], 0x20 | 3);
    EXPECT_EQ(bytes[panTable + 3], 0x20 | 15);
    EXPECT_EQ(bytes[panTable + 4], 0);
    EXPECT_LT(bytes.size(), s3mMaxFileSize);
}

TEST(S3mWriter, ParapointersLandOnAlignedBlocksAndSampleData) {
    const S3mSong song = smallSong();
    const std::vector<uint8_t> bytes = encodeS3m(song);
    const size_t pointers = 0x60 + 4;
    for (size_t i = 0; i < song.samples.size(); ++i) {
        // A parapointer times 16 is a byte offset, so every header begins on a 16-byte boundary.
        const size_t header = size_t{u16At(bytes, pointers + 2 * i)} * 16;
        ASSERT_LT(header + 0x50, bytes.size());
        // Type 1 marks a sample header, and "SCRS" at 0x4C ends it.
        EXPECT_EQ(bytes[header], 1);
        EXPECT_EQ(std::string(bytes.begin() + header + 0x4C, bytes.begin() + header + 0x50),
                  "SCRS");
        EXPECT_EQ(u32At(bytes, header + 0x10), song.samples[i].data.size());
        EXPECT_EQ(u16At(bytes, header + 0x28), 1) << "Int:Gp of a used sample";
        // The data pointer is 24 bits: a high byte at 0x0D over a 16-bit word at 0x0E, times 16.
        // High byte 0 with word 0x30 gives offset 0x300.
        const size_t data =
            ((size_t{bytes[header + 0x0D]} << 16) | u16At(bytes, header + 0x0E)) * 16;
        ASSERT_LE(data + song.samples[i].data.size(), bytes.size());
        EXPECT_TRUE(std::equal(song.samples[i].data.begin(), song.samples[i].data.end(),
                               bytes.begin() + static_cast<ptrdiff_t>(data)));
    }
    const size_t looped = size_t{u16At(bytes, pointers)} * 16;
    // The looped ramp's bounds 100 and 3000 are stored in frames, and bit 1 of the flags byte at
    // 0x1F marks the loop.
    EXPECT_EQ(u32At(bytes, looped + 0x14), 100u);
    EXPECT_EQ(u32At(bytes, looped + 0x18), 3000u);
    EXPECT_EQ(bytes[looped + 0x1F], 1);
    for (size_t i = 0; i < song.patterns.size(); ++i) {
        // The pattern parapointers come after the two sample pointers, 4 bytes in.
        const size_t pattern = size_t{u16At(bytes, pointers + 4 + 2 * i)} * 16;
        // A packed pattern starts with its own length.
        const size_t length = u16At(bytes, pattern);
        ASSERT_LE(pattern + length, bytes.size());
        // Every row ends in a zero byte, and the length counts its own two bytes.
        EXPECT_EQ(bytes[pattern + length - 1], 0);
    }
}

TEST(S3mWriter, LibopenmptReadsBackWhatWasWritten) {
    openmpt::module module = loadModule(encodeS3m(smallSong()));
    EXPECT_NE(module.get_metadata("tracker").find("Scream Tracker 3.20"), std::string::npos)
        << module.get_metadata("tracker");
    EXPECT_EQ(module.get_metadata("title"), "Round trip");
    // At least 3, since the header's order count is 4 once the padding entry is included.
    ASSERT_GE(module.get_num_orders(), 3);
    EXPECT_EQ(module.get_order_pattern(0), 0);
    EXPECT_EQ(module.get_order_pattern(1), 1);
    EXPECT_EQ(module.get_order_pattern(2), 0);
    EXPECT_EQ(module.get_num_channels(), 4);
    EXPECT_EQ(module.get_sample_names(), (std::vector<std::string>{"Looped ramp", "One shot"}));

    using Command = openmpt::module::command_index;
    EXPECT_EQ(module.format_pattern_row_channel_command(0, 0, 0, Command::command_note), "C-5")
        << "ST3's C-4 is shown an octave up by OpenMPT";
    EXPECT_EQ(module.get_pattern_row_channel_command(0, 0, 0, Command::command_instrument), 1);
    EXPECT_EQ(module.get_pattern_row_channel_command(0, 0, 0, Command::command_volume), 40);
    EXPECT_EQ(module.format_pattern_row_channel_command(0, 0, 0, Command::command_effect), "A");
    EXPECT_EQ(module.get_pattern_row_channel_command(0, 0, 0, Command::command_parameter), 6);
    // s3mNote(5, 9) appears an octave up as well, as A-6.
    EXPECT_EQ(module.format_pattern_row_channel_command(0, 5, 3, Command::command_note), "A-6");
    EXPECT_EQ(module.get_pattern_row_channel_command(0, 5, 3, Command::command_instrument), 2);
    EXPECT_EQ(module.format_pattern_row_channel_command(0, 20, 1, Command::command_note), "^^^");
    // A volume alone, with no note, survives the packing.
    EXPECT_EQ(module.get_pattern_row_channel_command(0, 63, 2, Command::command_volume), 12);
    EXPECT_EQ(module.format_pattern_row_channel_command(1, 31, 0, Command::command_effect), "C");

    // 64 rows, 32 rows (the break), 64 rows at speed 6, tempo 125: 0.12 s a row.
    EXPECT_NEAR(module.get_duration_seconds(), 160 * 0.12, 1e-6);
    // Runs last because it moves the playback position.
    EXPECT_TRUE(loopsToStart(module));
}

TEST(S3mWriter, RejectsSongsScreamTrackerCannotHold) {
    // Each case names what it breaks and gives a function that spoils a fresh small song in
    // exactly that way.
    const struct {
        const char* what;
        std::function<void(S3mSong&)> spoil;
    } cases[] = {
        {"100 samples", [](S3mSong& s) { s.samples.resize(100); }},
        {"101 patterns", [](S3mSong& s) { s.patterns.resize(101); }},
        {"no patterns",
         [](S3mSong& s) {
             s.patterns.clear();
             // Orders go too, since they would name patterns that no longer exist.
             s.orders.clear();
         }},
        {"257 orders", [](S3mSong& s) { s.orders.assign(257, 0); }},
        {"no orders", [](S3mSong& s) { s.orders.clear(); }},
        {"order names a missing pattern", [](S3mSong& s) { s.orders[1] = 2; }},
        {"order end marker inside", [](S3mSong& s) { s.orders[1] = 0xFF; }},
        {"17 channels", [](S3mSong& s) { s.channelPans.assign(17, 7); }},
        {"no channels", [](S3mSong& s) { s.channelPans.clear(); }},
        {"pan 16", [](S3mSong& s) { s.channelPans[2] = 16; }},
        {"28-character name", [](S3mSong& s) { s.name = std::string(28, 'x'); }},
        {"28-character sample name", [](S3mSong& s) { s.samples[0].name = std::string(28, 'x'); }},
        {"speed 0", [](S3mSong& s) { s.initialSpeed = 0; }},
        {"tempo 32", [](S3mSong& s) { s.initialTempo = 32; }},
        {"global volume 65", [](S3mSong& s) { s.globalVolume = 65; }},
        {"64001 frames", [](S3mSong& s) { s.samples[1].data.resize(64001); }},
        {"loop past the end", [](S3mSong& s) { s.samples[0].loopEnd = 3001; }},
        {"empty loop", [](S3mSong& s) { s.samples[0].loopBegin = s.samples[0].loopEnd; }},
        {"sample volume 65", [](S3mSong& s) { s.samples[0].volume = 65; }},
        {"C2Spd over 16 bits", [](S3mSong& s) { s.samples[0].c2Spd = 65536; }},
        {"semitone 12", [](S3mSong& s) { s.patterns[0].rows[1][0].note = 0x4C; }},
        {"octave 8", [](S3mSong& s) { s.patterns[0].rows[1][0].note = s3mNote(8, 0); }},
        {"instrument 3", [](S3mSong& s) { s.patterns[0].rows[1][0].instrument = 3; }},
        {"volume 65", [](S3mSong& s) { s.patterns[0].rows[1][0].volume = 65; }},
        {"command 27", [](S3mSong& s) { s.patterns[0].rows[1][0].command = 27; }},
        {"info without command", [](S3mSong& s) { s.patterns[0].rows[1][0].info = 1; }},
        {"cell in an unused channel",
         [](S3mSong& s) { s.patterns[1].rows[9][4].note = s3mNote(4, 0); }},
        {"1 MiB of samples",
         [](S3mSong& s) { s.samples.assign(17, rampSample("big", 64000, false)); }},
    };
    // The unspoiled song must encode, so each throw below comes from its single spoil.
    ASSERT_NO_THROW(encodeS3m(smallSong()));
    // Some limits, traced through the cases: 0x4C is octave 4 with semitone 12, and only 0 to 11
    // are valid. The empty loop sets begin equal to end at 3000. Seventeen samples of 64000 frames
    // make 1,088,000 bytes, which is more than 1 MiB (1,048,576). Channel 4 is outside the four
    // channels in use, and instrument 3 is beyond the two samples.
    for (const auto& c : cases) {
        S3mSong song = smallSong();
        c.spoil(song);
        EXPECT_THROW(encodeS3m(song), std::invalid_argument) << c.what;
    }
}

TEST(S3mWriter, ErrorsNameTheField) {
    S3mSong song = smallSong();
    song.samples.resize(100);
    try {
        encodeS3m(song);
        // Reached only if encodeS3m did not throw.
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("sample count is 100"), std::string::npos)
            << error.what();
    }
}

}  // namespace
