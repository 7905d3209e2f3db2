/*
 * Checks the audio engine through the processor harness. The cases are the centred pan laws,
 * bit-exact master bypass, the master input, output and pan laws, mute fades, meter timing and
 * clamping, mono input, unknown parameter IDs, and odd block sizes, sample rates and unprepared
 * use. Expected levels are built from centrePanGain with small tolerances, or compared with memcmp
 * where the output must match bit for bit.
 */
#include "support/BufferChecks.h"
#include "dsp/FastSqrt.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <cmath>

namespace EngineTestFile
{
namespace
{
// Centred, a band's pan gives 0.75 * 1.4 and the master's 0.75 * 1.35 on each side.
constexpr float centrePanGain = 1.05f * 0.75f * 1.35f;

float peak (const juce::AudioBuffer<float>& buffer, int channel)
{
    // Gives the peak absolute sample of one channel across the whole buffer.
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}

std::array<float, 8> meters (Zutriax_freeAudioProcessor& processor)
{
    // Zero-initialised, then filled by getMeterLevels with eight values. In these tests entries 0
    // and 1 follow the low band, and 6 and 7 follow the two channels of the whole signal.
    std::array<float, 8> levels {};
    processor.getMeterLevels (levels.data());
    return levels;
}
} // namespace

// A steady level passes at the gain of the centred pan laws (the full
// frequency range is checked by the flat-response sweep).
TEST (Engine, DefaultsOnlyApplyTheCentredPanLaws)
{
    ProcessorHarness host;
    // 1.05 × 0.75 × 1.35 ≈ 1.063, so after the settle blocks a steady 0.25 must leave at about
    // 0.2658 at both ends of the block.
    host.settle (80);
    const auto out = host.processConstant (0.25f);
    EXPECT_NEAR (out.getSample (0, 511), 0.25f * centrePanGain, 1e-5f);
    EXPECT_NEAR (out.getSample (1, 0), 0.25f * centrePanGain, 1e-5f);
}

TEST (Engine, MasterBypassIsBitExactAndMetersFollowTheInput)
{
    ProcessorHarness host;
    host.settle();
    host.set ("master_bypass", 1.0f);
    host.settle (1); // the fade into bypass

    juce::Random random (7);
    // The output starts as a copy of the input, and processBlock must leave it unchanged, bit for
    // bit, in each of the 16 blocks.
    for (int block = 0; block < 16; ++block)
    {
        juce::AudioBuffer<float> input (2, 512);
        // Channel 0 spans −0.2 to 0.6 and channel 1 spans −0.2 to 0.2, which is why meters 6 and 7
        // are expected just under 0.6 and 0.2.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                input.setSample (channel, i, random.nextFloat() * (channel == 0 ? 0.8f : 0.4f) - 0.2f);
        auto output = input;
        juce::MidiBuffer midi;
        host.processor->processBlock (output, midi);
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (0, std::memcmp (input.getReadPointer (channel), output.getReadPointer (channel), 512 * sizeof (float)));
    }

    const auto levels = meters (*host.processor);
    // Under master bypass the band meters stay at zero.
    for (int band = 0; band < 6; ++band)
        EXPECT_EQ (levels[(size_t) band], 0.0f);
    EXPECT_GT (levels[6], 0.5f);
    EXPECT_LE (levels[6], 0.6f);
    EXPECT_GT (levels[7], 0.15f);
    EXPECT_LE (levels[7], 0.2f);
}

TEST (Engine, MasterOutputLawIsTwelveDecibelsEachWay)
{
    // Knob values 0, 0.5 and 1 map to −12, 0 and +12 dB. For example, knob 0 expects 0.25 × 1.063
    // × 0.251 ≈ 0.0668, within a relative tolerance of one part in 100000.
    for (const auto& [knob, decibels] : { std::pair { 0.0f, -12.0f }, { 0.5f, 0.0f }, { 1.0f, 12.0f } })
    {
        ProcessorHarness host;
        host.set ("master_output", knob);
        host.settle();
        const auto out = host.processConstant (0.25f);
        const float expected = 0.25f * centrePanGain * std::pow (10.0f, decibels / 20.0f);
        EXPECT_NEAR (out.getSample (0, 100), expected, expected * 1e-5f) << knob;
        EXPECT_NEAR (out.getSample (1, 511), expected, expected * 1e-5f) << knob;
    }
}

TEST (Engine, MasterInputGainAppliesBeforeTheSplit)
{
    ProcessorHarness host;
    host.set ("master_input", 0.0f);
    host.settle();
    const auto out = host.processConstant (0.25f);
    // Knob 0 on the input also gives −12 dB, matching the output law at that end.
    EXPECT_NEAR (out.getSample (0, 10), 0.25f * centrePanGain * std::pow (10.0f, -12.0f / 20.0f), 1e-5f);
}

// Hard left keeps a vanishing right gain from the bit-level square root
// rather than clearing the channel.
TEST (Engine, MasterPanHardLeft)
{
    ProcessorHarness host;
    host.set ("master_pan", 0.0f);
    host.settle();
    const auto out = host.processConstant (0.25f);
    // At hard left the left side gets the band's 1.05 and the master's full 1.35, so 0.25 × 1.05 ×
    // 1.35 ≈ 0.354.
    EXPECT_NEAR (out.getSample (0, 0), 0.25f * 1.05f * 1.35f, 1e-6f);
    // Dividing out the input and the band gain leaves only the master's right gain, fastSqrt (0) ×
    // 1.35, which must be above zero and near 1.1e-19.
    const float right = out.getSample (1, 0) / (0.25f * 1.05f);
    EXPECT_GT (right, 0.0f);
    EXPECT_NEAR (right, fastSqrt (0.0f) * 1.35f, 1e-21f);
    EXPECT_NEAR (right, 1.1e-19f, 0.05e-19f);
}

// A mute fades out over 10 ms at every rate: the first block of 64 wholly
// after it is the 8th at 44.1 kHz, the 9th at 48 kHz, the 16th at 96 kHz.
TEST (Engine, MuteFadesOverTenMilliseconds)
{
    // At 44.1 kHz, 10 ms is 441 samples, or 6.9 blocks of 64. Block 7 ends at sample 448, so it
    // still holds the fade's end, and block 8 is the first wholly after it.
    for (const auto& [rate, blocks] : { std::pair { 44100.0, 8 }, { 48000.0, 9 }, { 96000.0, 16 } })
    {
        ProcessorHarness host (rate, 64);
        host.settle (100);
        host.set ("lowband_mute", 1.0f);

        // A constant lives in the low band; in float the others keep a
        // residue about 110 dB down.
        int silentAfter = 0;
        // Starting at 1 lets the first block's level pass the never-rising check.
        float previous = 1.0f;
        // Records the first block whose peak falls below 1e-5, checking along the way that the
        // level never rises from one block to the next.
        for (int block = 1; block <= 30 && silentAfter == 0; ++block)
        {
            const float level = peak (host.processConstant (0.25f), 0);
            EXPECT_LE (level, previous + 1e-7f);
            previous = level;
            if (level < 1.0e-5f)
                silentAfter = block;
        }
        EXPECT_EQ (silentAfter, blocks) << rate;

        // Eight more blocks cover one meter update before the low band's meters are read as zero.
        for (int block = 0; block < 8; ++block)
            host.processConstant (0.25f);
        const auto levels = meters (*host.processor);
        EXPECT_EQ (levels[0], 0.0f);
        EXPECT_EQ (levels[1], 0.0f);
    }
}

TEST (Engine, BypassedBandStillObeysItsMute)
{
    ProcessorHarness host;
    // Bypassing the band keeps its signal, with a peak above 0.2, but its mute still silences it
    // within the 30 settle blocks.
    host.set ("lowband_bypass", 1.0f);
    host.settle();
    EXPECT_GT (peak (host.processConstant (0.25f), 0), 0.2f);
    host.set ("lowband_mute", 1.0f);
    host.settle (30);
    EXPECT_LT (peak (host.processConstant (0.25f), 0), 1.0e-5f);
}

TEST (Engine, MetersUpdateEveryEighthBlockAndClampAtTwo)
{
    ProcessorHarness host (44100.0, 64);
    host.settle();

    // A level that rises every block shows on the meter only every eighth block.
    std::vector<int> updates;
    float shown = meters (*host.processor)[6];
    for (int block = 1; block <= 32; ++block)
    {
        // The input rises by 0.01 each block, so every meter update shows a new value; four
        // changes in 32 blocks, eight blocks apart, show the rate whatever block the counter
        // starts on.
        host.processConstant (0.01f * (float) block);
        const float now = meters (*host.processor)[6];
        if (now != shown)
            updates.push_back (block);
        shown = now;
    }
    ASSERT_EQ (updates.size(), 4u);
    EXPECT_EQ (updates[1] - updates[0], 8);
    EXPECT_EQ (updates[3] - updates[2], 8);

    // A constant input lives in the low band only.
    for (int block = 0; block < 8; ++block)
        host.processConstant (3.0f);
    // 3.0 × 1.063 ≈ 3.19 would exceed 2, so meters 0, 1, 6 and 7 reading exactly 2.0 show the
    // clamp.
    const auto levels = meters (*host.processor);
    for (const int index : { 0, 1, 6, 7 })
        EXPECT_EQ (levels[(size_t) index], 2.0f) << index;
}

// A mono input arrives as channel 0 only; whatever the host left in
// channel 1 must not reach the output.
TEST (Engine, MonoInputFeedsBothChannels)
{
    Zutriax_freeAudioProcessor processor;
    // The layout is mono in and stereo out, and it must be accepted before preparing.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (44100.0, 256);

    juce::MidiBuffer midi;
    for (int block = 0; block < 40; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        for (int i = 0; i < 256; ++i)
        {
            buffer.setSample (0, i, sine (330, 44100, block * 256 + i));
            // Channel 1 is filled with a steady 0.9 that must not leak through, so every right
            // output sample must equal the left one.
            buffer.setSample (1, i, 0.9f);
        }
        processor.processBlock (buffer, midi);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
        // By block 39 the sine passes at full level, with a peak above 0.4.
        if (block == 39)
        {
            EXPECT_GT (peak (buffer, 0), 0.4f);
        }
    }
}

TEST (Engine, UnknownIdsChangeNothing)
{
    // Builds two engines the same way and gives one of them six IDs that match no parameter;
    // bit-identical output over 30 blocks shows they were ignored.
    auto render = [] (bool sendJunk)
    {
        ZuTRIAX_EngineMain engine;
        for (int i = 0; i < ParamTable::numParams; ++i)
            engine.setParameterById (ParamTable::idOf (i), ParamTable::defaultOf (i));
        engine.prepareToPlay (44100.0, 256);
        // The junk covers a knob number past the five that exist, bare prefixes, the empty string
        // and an upper-case copy of a real ID.
        if (sendJunk)
            for (const char* id : { "bogus", "lowband_fx1knob6", "master", "", "MASTER_OUTPUT", "lowband_" })
                engine.setParameterById (id, 1.0f);

        juce::AudioBuffer<float> all (2, 256 * 30);
        juce::MidiBuffer midi;
        for (int block = 0; block < 30; ++block)
        {
            juce::AudioBuffer<float> buffer (2, 256);
            // A different sine per channel, 100 and 150 Hz, makes a channel swap show as well.
            for (int i = 0; i < 256; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, sine (100 + 50 * channel, 44100, block * 256 + i));
            engine.processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                all.copyFrom (channel, block * 256, buffer, channel, 0, 256);
        }
        return all;
    };

    const auto clean = render (false);
    const auto junk = render (true);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (0, std::memcmp (clean.getReadPointer (channel), junk.getReadPointer (channel),
                                   (size_t) clean.getNumSamples() * sizeof (float)));
}

TEST (Engine, OddHostsNeverCrashOrProduceNaN)
{
    // Block sizes the host never announced, including ones above the
    // initial allocation.
    for (const int blockSize : { 1, 3, 4097, 8192, 100 })
    {
        // Prepared for 512 samples, then handed a block of another size; the last sample must
        // still come out at the centred gain.
        ProcessorHarness host (48000.0, 512);
        host.settle (30);
        const auto out = host.processConstant (0.25f, blockSize);
        ASSERT_TRUE (allFinite (out)) << blockSize;
        EXPECT_NEAR (out.getSample (0, blockSize - 1), 0.25f * centrePanGain, 1e-5f) << blockSize;
    }

    // For each rate, 40 settle blocks and 16 blocks of a 1 kHz sine come first; then the next
    // block's peak must match 0.5 × centrePanGain ≈ 0.53 within 0.02.
    for (const double rate : { 22050.0, 32000.0, 44100.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        ProcessorHarness host (rate, 256);
        host.settle (40);
        for (int block = 0; block < 16; ++block)
            host.process (256, [rate] (int, juce::int64 i) { return sine (1000, rate, i); });
        const auto out = host.process (256, [rate] (int, juce::int64 i) { return sine (1000, rate, i); });
        ASSERT_TRUE (allFinite (out)) << rate;
        EXPECT_NEAR (peak (out, 0), 0.5f * centrePanGain, 0.02f) << rate;
    }

    // Some hosts process before (or without) preparing.
    ProcessorHarness unprepared (44100.0, 512, false);
    unprepared.settle (40); // the crossovers' start-up glide lasts 35 blocks
    // A 600-sample block, larger than the 512 given to the harness, must still come out finite and
    // at the centred gain.
    const auto out = unprepared.processConstant (0.25f, 600);
    ASSERT_TRUE (allFinite (out));
    EXPECT_NEAR (out.getSample (1, 599), 0.25f * centrePanGain, 1e-5f);
}

} // namespace EngineTestFile
