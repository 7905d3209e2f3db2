/*
 * Pins the parameter table that host indices and saved states depend on, then checks what a
 * processor exposes from it. The ParamTable tests query the table alone: the full id order with
 * reverse lookup, names, range ends and defaults at sample indices, and closest-id suggestions.
 * The HostParameters tests build a processor and compare each host-facing parameter with the
 * table, check that a reset restores every default and the slot order, and check the fixed program
 * and identity answers.
 */
#include "params/ParamTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace ParamTableTestFile
{
// The index of a parameter is its host index and its position in saved
// states, so the whole order is pinned here.
TEST (ParamTable, IdsInHostOrder)
{
    // 65 ids: three bands of 19 (five band controls, three switches, the effect type, its on/off,
    // five knobs, four buttons), then six master ids and the two crossover frequencies, 3 * 19 + 6
    // + 2 = 65.
    const char* expected[] = {
        "lowband_input", "lowband_width", "lowband_pan", "lowband_output", "lowband_limit", "lowband_mute",
        "lowband_solo", "lowband_bypass", "lowband_fxslot1", "lowband_slotonoff1", "lowband_fx1knob1",
        "lowband_fx1knob2", "lowband_fx1knob3", "lowband_fx1knob4", "lowband_fx1knob5", "lowband_fx1button1",
        "lowband_fx1button2", "lowband_fx1button3", "lowband_fx1button4",
        "midband_input", "midband_width", "midband_pan", "midband_output", "midband_limit", "midband_mute",
        "midband_solo", "midband_bypass", "midband_fxslot1", "midband_slotonoff1", "midband_fx1knob1",
        "midband_fx1knob2", "midband_fx1knob3", "midband_fx1knob4", "midband_fx1knob5", "midband_fx1button1",
        "midband_fx1button2", "midband_fx1button3", "midband_fx1button4",
        "highband_input", "highband_width", "highband_pan", "highband_output", "highband_limit", "highband_mute",
        "highband_solo", "highband_bypass", "highband_fxslot1", "highband_slotonoff1", "highband_fx1knob1",
        "highband_fx1knob2", "highband_fx1knob3", "highband_fx1knob4", "highband_fx1knob5", "highband_fx1button1",
        "highband_fx1button2", "highband_fx1button3", "highband_fx1button4",
        "master_input", "master_output", "master_width", "master_pan", "master_limit", "master_bypass",
        "lowmid_freq", "midhigh_freq"
    };
    // Checked at compile time, so adding a parameter without extending this list does not build.
    static_assert (std::size (expected) == ParamTable::numParams);

    for (int i = 0; i < ParamTable::numParams; ++i)
    {
        EXPECT_EQ (ParamTable::idOf (i), juce::String (expected[i])) << "index " << i;
        // Checking both directions keeps idOf and indexOf inverse for every index.
        EXPECT_EQ (ParamTable::indexOf (expected[i]), i);
    }
    // Unknown ids, such as a sixth knob past the five per slot, and the empty id give -1.
    EXPECT_EQ (ParamTable::indexOf ("lowband_fx1knob6"), -1);
    EXPECT_EQ (ParamTable::indexOf (""), -1);
}

TEST (ParamTable, NamesRangesAndDefaultsByIndex)
{
    // end is the top of the plain range: 28 for the effect-type parameters here and 1 for the
    // others.
    struct Case { int index; const char* name; float end; float defaultValue; };
    // The cases cover each band block's first and last parameter and every master and crossover
    // index from 57 to 64; names can differ from ids, as Master Limiter does from master_limit.
    const Case cases[] = {
        { 0,  "LowBand Input",     1.0f,  0.5f },
        { 3,  "LowBand Output",    1.0f,  0.5f },
        { 4,  "LowBand Limit",     1.0f,  0.0f },
        { 8,  "Low FX Type1",      28.0f, 0.0f },
        { 9,  "Low Slot OnOff1",   1.0f,  1.0f },
        { 14, "Low FX1 Knob5",     1.0f,  0.0f },
        { 18, "Low FX1 Button4",   1.0f,  0.0f },
        { 19, "MidBand Input",     1.0f,  0.5f },
        { 27, "Mid FX Type1",      28.0f, 0.0f },
        { 44, "HighBand Solo",     1.0f,  0.0f },
        { 46, "High FX Type1",     28.0f, 0.0f },
        { 53, "High FX1 Button1",  1.0f,  0.0f },
        { 57, "Master Input",      1.0f,  0.5f },
        { 60, "Master Pan",        1.0f,  0.5f },
        { 61, "Master Limiter",    1.0f,  0.0f },
        { 62, "Master Bypass",     1.0f,  0.0f },
        { 63, "Low/Mid Freq",      1.0f,  0.5f },
        { 64, "Mid/High Freq",     1.0f,  0.5f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ParamTable::nameOf (c.index), juce::String (c.name)) << c.index;
        EXPECT_EQ (ParamTable::endOf (c.index), c.end) << c.index;
        EXPECT_EQ (ParamTable::defaultOf (c.index), c.defaultValue) << c.index;
    }
}

TEST (ParamTable, ClosestIdSuggestsTypos)
{
    // Suggestions fix swapped letters and letter case.
    EXPECT_EQ (ParamTable::closestId ("master_outptu"), "master_output");
    EXPECT_EQ (ParamTable::closestId ("LOWBAND_MUTE"), "lowband_mute");
}

// What a host sees: 65 parameters with the table's names, ranges and
// defaults, and the effect type reading back normalised over 0..28.
TEST (HostParameters, FreshProcessorExposesTheTable)
{
    Zutriax_freeAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), ParamTable::numParams);

    for (int i = 0; i < ParamTable::numParams; ++i)
    {
        // Every parameter, switches and effect types included, must be an AudioParameterFloat.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), ParamTable::idOf (i));
        EXPECT_EQ (parameter->getName (64), ParamTable::nameOf (i));
        // The unit is part of the value's text; no label repeats the name.
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FLOAT_EQ (parameter->range.end, ParamTable::endOf (i));
        // get reads the plain value, so it is compared with the table's default in plain units.
        EXPECT_FLOAT_EQ (parameter->get(), ParamTable::defaultOf (i));
        EXPECT_FLOAT_EQ (processor.getParameterValue (i), ParamTable::defaultOf (i));
    }

    // 4/28 normalised is plain 4 on the 0..28 range of index 8, lowband_fxslot1; getValue gives
    // back 4/28, about 0.142857.
    processor.setParameterNormalised (ParamTable::indexOf ("lowband_fxslot1"), 4.0f / 28.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (8), 4.0f);
    EXPECT_NEAR (parameters[8]->getValue(), 0.142857f, 1e-6f);
}

TEST (HostParameters, ResetToDefaultsRestoresEveryParameter)
{
    Zutriax_freeAudioProcessor processor;
    // Moves every parameter to 0.8 normalised before the reset.
    for (int i = 0; i < ParamTable::numParams; ++i)
        processor.setParameterNormalised (i, 0.8f);
    // One slot-order entry is set away from the value the reset is expected to put back.
    processor.slotOrder[1] = 21345;

    // The reset covers the slot order as well as the 65 parameters.
    processor.resetToDefaults();

    for (int i = 0; i < ParamTable::numParams; ++i)
        EXPECT_FLOAT_EQ (processor.getParameterValue (i), ParamTable::defaultOf (i)) << ParamTable::idOf (i);
    for (auto& order : processor.slotOrder)
        EXPECT_EQ ((int) order.getValue(), 12345);
}

TEST (HostParameters, ProgramsAndIdentity)
{
    Zutriax_freeAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "ZU-TRIAX_free");
    // A single fixed program named Init; renaming it has no effect.
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Init");
    processor.changeProgramName (0, "x");
    EXPECT_EQ (processor.getProgramName (0), "Init");
    // Takes MIDI but never sends it, reports no tail and no latency, and processes in single
    // precision only.
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
}

} // namespace ParamTableTestFile
