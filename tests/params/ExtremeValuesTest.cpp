#include "params/PresetFiles.h"
#include "params/StateElement.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace ExtremeValuesTestFile
{
// Numbers in a preset or chunk far outside a parameter's range land at the
// nearer end of it, whatever their size; NaN, which has no nearer end, gives
// the parameter's default. The same holds for a snapshot recalled by A/B.
namespace
{
struct ExtremeCase
{
    int index;
    const char* text;
    float expected;   // normalised
};

constexpr int output = ParamTable::masterOutput;                                          // default 0.5
constexpr int slotOn = ParamTable::bandIndex (0, ParamTable::bandSlotOnOff);              // default 1
constexpr int fxType = ParamTable::bandIndex (1, ParamTable::bandFxType);                 // default 0

const ExtremeCase extremeCases[] = {
    { output, "0.25", 0.25f },
    { output, "7.5", 1.0f },
    { output, "-3", 0.0f },
    { output, "1e308", 1.0f },                    // finite as a double, infinite as a float
    { output, "-1e308", 0.0f },
    { output, "1e999", 1.0f },
    { output, "inf", 1.0f },
    { output, "-inf", 0.0f },
    { output, "0.414e862426280975", 1.0f },       // an exponent too long for JUCE's reader
    { output, "-2E+99999999999", 0.0f },
    { output, "5e-99999999999", 0.0f },
    { output, "0e999", 0.0f },                    // zero stays zero, whatever its exponent
    { output, "0.0e99999999999", 0.0f },
    { output, "nan", 0.5f },
    { output, "-NaN", 0.5f },
    { output, "no number", 0.0f },
    { output, "", 0.0f },
    { slotOn, "nan", 1.0f },
    { slotOn, "-1e308", 0.0f },
    { fxType, "nan", 0.0f },
    { fxType, "1e308", 1.0f },
};

struct TempPreset
{
    ~TempPreset() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("extreme");
    juce::File file = folder.getChildFile ("Extreme.zupreset");
};
} // namespace

TEST (ExtremeValues, PresetValuesLandAtTheNearerEndAndNanAtTheDefault)
{
    Zutriax_freeAudioProcessor source;
    for (const auto& c : extremeCases)
    {
        const juce::String id = ParamTable::idOf (c.index);
        juce::XmlElement state (StateElement::tag);
        source.writeState (state);
        state.setAttribute (id, c.text);
        state.getChildByName ("snapshot")->getChildByName ("snap_b")->setAttribute (id, c.text);

        TempPreset preset;
        ASSERT_TRUE (PresetFiles::write (preset.file, state));
        Zutriax_freeAudioProcessor processor;
        processor.setParameterNormalised (c.index, 0.75f);   // neither end nor any default
        ASSERT_TRUE (processor.loadPreset (preset.file)) << c.text;
        EXPECT_EQ (processor.getNormalisedValue (c.index), c.expected) << id << "=\"" << c.text << "\" in the preset";

        processor.setParameterNormalised (c.index, 0.75f);
        processor.compareSwitch (true);
        EXPECT_EQ (processor.getNormalisedValue (c.index), c.expected) << id << "=\"" << c.text << "\" in snapshot B";
    }
}

// A host chunk goes through the same reader as a preset file.
TEST (ExtremeValues, ChunkValueOfOneE308IsTheTopOfTheRange)
{
    Zutriax_freeAudioProcessor source;
    juce::XmlElement state (StateElement::tag);
    source.writeState (state);
    state.setAttribute ("master_output", "1e308");
    state.setAttribute ("master_input", "-1e308");
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (state, chunk);

    Zutriax_freeAudioProcessor processor;
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (processor.getNormalisedValue (ParamTable::masterOutput), 1.0f);
    EXPECT_EQ (processor.getNormalisedValue (ParamTable::masterInput), 0.0f);
}

// Only an order of the five digits 1 to 5 is a slot order; anything else,
// including a number that wraps round an int into one, is the identity, and
// that is what is written back out.
TEST (ExtremeValues, SlotOrderThatIsNoOrderOfOneToFiveReadsAsIdentity)
{
    struct Case { const char* text; int expected; };
    const Case cases[] = {
        { "54321", 54321 }, { "21345", 21345 }, { " 032145", 32145 },
        { "99999999999", 12345 }, { "4295021617", 12345 },   // the second wraps to 54321 as an int
        { "12344", 12345 }, { "12346", 12345 }, { "1234", 12345 }, { "123456", 12345 },
        { "-54321", 12345 }, { "abc", 12345 }, { "", 12345 },
    };
    for (const auto& c : cases)
    {
        Zutriax_freeAudioProcessor processor;
        juce::XmlElement state (StateElement::tag);
        processor.writeState (state);
        state.setAttribute ("midband_slotorder", c.text);
        processor.slotOrder[1] = 41235;
        processor.restoreState (state);
        EXPECT_EQ ((int) processor.slotOrder[1].getValue(), c.expected) << c.text;

        juce::XmlElement written (StateElement::tag);
        processor.writeState (written);
        EXPECT_EQ (written.getStringAttribute ("midband_slotorder"), juce::String (c.expected)) << c.text;
    }
}

TEST (ExtremeValues, SnapshotIndexBeyondItsRangeTakesTheNearerSnapshot)
{
    struct Case { const char* text; int expected; };
    const Case cases[] = { { "1", 1 }, { "0", 0 }, { "99999999999", 1 }, { "4294967295", 1 }, { "-7", 0 }, { "nan", 0 } };
    for (const auto& c : cases)
    {
        Zutriax_freeAudioProcessor processor;
        juce::XmlElement state (StateElement::tag);
        processor.writeState (state);
        state.setAttribute ("snapshot_index", c.text);
        processor.restoreState (state);
        EXPECT_EQ ((int) processor.snapshotIndex.getValue(), c.expected) << c.text;
    }
}

} // namespace ExtremeValuesTestFile
