/*
 * Feeds the processor damaged host chunks and preset files and checks that it survives with every
 * parameter inside 0..1 and finite audio. validChunk builds a baseline state, mutate damages a
 * copy of it in one of four ways, and everythingInRangeAndAudioClean is the check run after
 * loading. The chunk test reuses one prepared processor for all rounds, so each load starts from
 * whatever the previous bad load left. The preset test edits saved preset text with junk tokens,
 * then restores hand-made attributes whose clamped results are known.
 */
#include "params/PresetFiles.h"
#include "params/StateElement.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace HostileInputTestFile
{
// Chunks and preset files come from outside. Whatever they hold, loading
// them must not crash, and what they set must stay inside the parameters'
// ranges and produce clean audio.
namespace
{
// The A/B switch and the moved master output give the baseline more than a fresh default state for
// the mutations to damage.
juce::MemoryBlock validChunk()
{
    Zutriax_freeAudioProcessor processor;
    processor.compareSwitch (true);
    processor.setParameterNormalised (ParamTable::masterOutput, 0.7f);
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

void mutate (juce::MemoryBlock& data, juce::Random& random)
{
    // Each damage kind is equally likely: cut to a random length, overwrite 1 to 20 random bytes,
    // double the block, or replace it with random bytes.
    switch (random.nextInt (4))
    {
        // nextInt (size + 1) draws from 0 to the full size, so both an empty block and an
        // untouched one are possible.
        case 0: data.setSize ((size_t) random.nextInt ((int) data.getSize() + 1)); break; // truncate
        case 1:
            // The loop runs flips times, from 1 to 20; the size check keeps the index draw off an
            // empty block.
            for (int flips = random.nextInt (20) + 1; --flips >= 0;)
                if (data.getSize() > 0)
                    static_cast<char*> (data.getData())[random.nextInt ((int) data.getSize())] = (char) random.nextInt (256);
            break;
        case 2: // oversized
        {
            const juce::MemoryBlock copy (data);
            // Appends from a copy because growing the block can move the storage that would
            // otherwise be read from.
            data.append (copy.getData(), copy.getSize());
            break;
        }
        default:
            // The new size, 0 to 1999 bytes, does not depend on the old one; the whole block is
            // then random.
            data.setSize ((size_t) random.nextInt (2000));
            random.fillBitsRandomly (data.getData(), data.getSize());
            break;
    }
}

bool everythingInRangeAndAudioClean (Zutriax_freeAudioProcessor& processor)
{
    for (int i = 0; i < ParamTable::numParams; ++i)
    {
        const float value = processor.getNormalisedValue (i);
        // Written as a negation so that NaN, which fails both comparisons, is also rejected.
        if (! (value >= 0.0f && value <= 1.0f))
            return false;
    }
    // One 256-sample stereo block of constant 0.3 goes through processBlock; any NaN or infinity
    // in the output fails the check.
    juce::AudioBuffer<float> buffer (2, 256);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.3f, 256);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 256; ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}
} // namespace

TEST (HostileInput, MutatedChunksNeverCrashOrLeaveTheRanges)
{
    const auto valid = validChunk();
    Zutriax_freeAudioProcessor processor;
    // Prepared once, so processBlock in the checks runs on a processor that has a sample rate and
    // block size.
    processor.prepareToPlay (44100.0, 256);
    juce::Random random (99);

    for (int round = 0; round < 3000; ++round)
    {
        auto data = valid;
        mutate (data, random);
        processor.setStateInformation (data.getData(), (int) data.getSize());
        // Checks every 50th round, 60 checks over 3000 loads; every round still loads a chunk.
        if (round % 50 == 0)
        {
            ASSERT_TRUE (everythingInRangeAndAudioClean (processor)) << "round " << round;
        }
    }
    // Ends with the shortest inputs: a null pointer of size 0, then the first 3 bytes of a valid
    // chunk.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (valid.getData(), 3);
    EXPECT_TRUE (everythingInRangeAndAudioClean (processor));
}

TEST (HostileInput, MutatedPresetTextAndOutOfRangeValues)
{
    const auto folder = juce::File::createTempFile ("hostile");
    folder.createDirectory();
    const auto file = folder.getChildFile ("p.zupreset");

    Zutriax_freeAudioProcessor source;
    // Starts from a real saved preset, so the edits land among tags and attributes the loader
    // parses.
    ASSERT_TRUE (source.savePresetAs (file));
    const auto validText = file.loadFileAsString();

    Zutriax_freeAudioProcessor processor;
    juce::Random random (5);
    for (int round = 0; round < 1000; ++round)
    {
        auto text = validText;
        // 1 to 8 edits, each inserting one of nine junk tokens at a random position and dropping
        // the 0 to 3 characters after it.
        for (int edits = random.nextInt (8) + 1; --edits >= 0;)
        {
            const int at = random.nextInt (text.length() + 1);
            const char* junk[] = { "\"", "<", "nan", "1e300", "-7", "inf", "/>", "\x01", "9999999999999" };
            text = text.substring (0, at) + junk[random.nextInt (9)] + text.substring (at + random.nextInt (4));
        }
        file.replaceWithText (text);
        // The result is ignored; only the state left behind is checked after all rounds.
        processor.loadPreset (file);
    }
    EXPECT_TRUE (everythingInRangeAndAudioClean (processor));

    // Values outside 0..1 land at the nearer end; NaN gives the default.
    juce::XmlElement crafted (StateElement::tag);
    // 7.5 clamps to the top, 1, and -3 to the bottom, 0.
    crafted.setAttribute ("master_output", "7.5");
    crafted.setAttribute ("master_pan", "-3");
    // The NaN attribute falls back to the default, which the check below expects to be 0.5.
    crafted.setAttribute ("lowband_width", "nan");
    crafted.setAttribute ("snapshot_index", 9);
    processor.restoreState (crafted);
    EXPECT_EQ (processor.getNormalisedValue (ParamTable::masterOutput), 1.0f);
    EXPECT_EQ (processor.getNormalisedValue (ParamTable::masterPan), 0.0f);
    EXPECT_EQ (processor.getNormalisedValue (ParamTable::bandIndex (0, ParamTable::bandWidth)), 0.5f);
    EXPECT_EQ ((int) processor.snapshotIndex.getValue(), 1);
    EXPECT_TRUE (everythingInRangeAndAudioClean (processor));

    // Removes the temporary folder and the preset file in it.
    folder.deleteRecursively();
}

} // namespace HostileInputTestFile
