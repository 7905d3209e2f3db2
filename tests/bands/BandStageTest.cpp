/*
 * Tests one low-band stage on its own, plus the slot-order decoding through the full processor.
 * BandFixture pushes every default, prepares at 44.1 kHz with 128-sample blocks and runs blocks
 * until the ramps settle. It then reads gains as the ratio of the last output sample to a constant
 * input. Most cases build a fresh fixture, so no state carries from one case to the next.
 */
#include "bands/ZuTRIAX_BandSignalProcessor.h"
#include "params/ParamTable.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace BandStageTestFile
{
namespace
{
struct BandFixture
{
    BandFixture()
    {
        // Every parameter, other bands' and master ids included, goes in before prepare.
        for (int i = 0; i < ParamTable::numParams; ++i)
            stage.setParameterById (ParamTable::idOf (i), ParamTable::defaultOf (i));
        stage.prepareToPlay (44100.0, 128);
        settle();
    }

    // Left and right output of a constant input, at the end of one block.
    std::pair<float, float> run (float left = 0.01f, float right = 0.01f)
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), left, 128);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), right, 128);
        juce::MidiBuffer midi;
        stage.processBlock (buffer, midi);
        // With defaults both ratios are 1.05 (the centre pan boost), so 1.05 is the unity
        // reference throughout.
        return { buffer.getSample (0, 127) / left, buffer.getSample (1, 127) / right };
    }

    void settle()
    {
        // Forty 128-sample blocks are 5120 samples, about 116 ms at 44.1 kHz, taken to be long
        // enough for any ramp to land.
        for (int i = 0; i < 40; ++i)
            run();
    }

    void set (const char* id, float value)
    {
        stage.setParameterById (id, value);
        settle();
    }

    // Band index 0, which answers to the lowband_ ids.
    ZuTRIAX_BandSignalProcessor stage { 0 };
};

// A gain of 1.05 / 1.05 gives 0 dB, and a gain of 2 gives about 6.02 dB.
float decibels (float gain) { return 20.0f * std::log10 (gain); }
} // namespace

TEST (BandStage, PanLawWithItsCentreBoost)
{
    struct Case { float pan, left, right; };
    // Just off centre each side drops from 1.05 to about 0.75, so the centre boost is a jump
    // rather than a slope.
    const Case cases[] = {
        { 0.5f,  1.05f,  1.05f },
        { 0.49f, 0.755f, 0.74f },
        { 0.51f, 0.74f,  0.755f },
        { 0.0f,  1.0f,   0.0f },
        { 1.0f,  0.0f,   1.0f },
    };
    for (const auto& c : cases)
    {
        BandFixture f;
        f.set ("lowband_pan", c.pan);
        const auto [left, right] = f.run();
        EXPECT_NEAR (left, c.left, 0.003f) << c.pan;
        EXPECT_NEAR (right, c.right, 0.003f) << c.pan;
    }
}

TEST (BandStage, OutputGainSpansTwentyFourDecibelsWithACubicTaper)
{
    struct Case { float knob, decibels; };
    // The cases fit dB = 24 * (2k - 1)^3, e.g. knob 0.25 gives 24 * (-0.5)^3 = -3 dB.
    const Case cases[] = { { 0.0f, -24.0f }, { 0.25f, -3.0f }, { 0.5f, 0.0f }, { 1.0f, 24.0f } };
    for (const auto& c : cases)
    {
        BandFixture f;
        f.set ("lowband_output", c.knob);
        // Dividing by 1.05 takes out the centre pan boost, leaving the output gain alone.
        EXPECT_NEAR (decibels (f.run().first / 1.05f), c.decibels, 0.001f) << c.knob;
    }
}

// The band input gain only acts while the master limiter is on; switching
// it on moves the band to the full gain over the next block.
TEST (BandStage, InputGainOnlyWithTheMasterLimiter)
{
    BandFixture f;
    f.stage.setInputEnabled (false);
    f.set ("lowband_input", 1.0f);
    // Input knob at full, yet the gain stays at the unity 1.05 while input is disabled.
    EXPECT_NEAR (f.run().first, 1.05f, 1e-5f);

    // No step: the block starts near the old gain and rises from there.
    f.stage.setInputEnabled (true);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.01f, 128);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.01f, 128);
    juce::MidiBuffer midi;
    f.stage.processBlock (buffer, midi);
    // The first sample stays within 10% of the old gain, so enabling causes no step.
    EXPECT_LT (buffer.getSample (0, 0) / 0.01f, 1.05f * 1.1f);
    EXPECT_GT (buffer.getSample (0, 127), buffer.getSample (0, 0));
    // One block later the full +24 dB is reached.
    EXPECT_NEAR (decibels (f.run().first / 1.05f), 24.0f, 0.001f);
}

TEST (BandStage, OtherBandsIdsChangeNothing)
{
    BandFixture f;
    // These ids belong to other bands, the master, or the low band's solo; none of them reaches
    // this stage's gain.
    for (const char* id : { "midband_output", "highband_pan", "master_output", "lowband_solo" })
        f.set (id, 1.0f);
    const auto [left, right] = f.run();
    EXPECT_NEAR (left, 1.05f, 1e-5f);
    EXPECT_NEAR (right, 1.05f, 1e-5f);
}

TEST (BandStage, GainChangesRampWithinTheBlock)
{
    BandFixture f;
    // No settle here, so the next block carries part of the ramp.
    f.stage.setParameterById ("lowband_output", 1.0f);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.01f, 128);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.01f, 128);
    juce::MidiBuffer midi;
    f.stage.processBlock (buffer, midi);

    // The block's share of the ramp is spread evenly over its samples.
    const float blockChange = buffer.getSample (0, 127) - buffer.getSample (0, 0);
    EXPECT_GT (blockChange, 0.0f);
    // Equal increments mean a linear ramp; the tolerance is 0.1% of the block's change.
    for (int i = 1; i < 128; ++i)
        ASSERT_NEAR (buffer.getSample (0, i) - buffer.getSample (0, i - 1), blockChange / 127.0f, blockChange * 1e-3f) << i;
}

TEST (BandStage, SlotOrderCodeDecodesToPositions)
{
    Zutriax_freeAudioProcessor processor;
    // Each decimal digit minus one gives the slot at that position, leading digit first: 2,1,3,4,5
    // becomes 1,0,2,3,4.
    processor.slotOrder[2] = 21345;
    processor.applySlotOrder (2);
    auto& stage = processor.getEngine().getBandStage (2);
    const int expected[] = { 1, 0, 2, 3, 4 };
    for (int position = 0; position < 5; ++position)
        EXPECT_EQ (stage.getSlotPosition (position), expected[position]);
    // Band 0 still has slot 0 first, so applySlotOrder (2) touches only band 2.
    EXPECT_EQ (processor.getEngine().getBandStage (0).getSlotPosition (0), 0);
}

} // namespace BandStageTestFile
