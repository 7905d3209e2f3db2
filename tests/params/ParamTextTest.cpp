/*
 * Checks the texts hosts show for parameter values and the values typed text sets.
 * ParamText::textFor turns a normalised value into text given a SlotContext, the slot's effect
 * type and its four button states, and valueFor reads text back, giving no value for text it
 * cannot read. The round-trip test requires text, then value, then the same text again. The last
 * test checks that the processor's parameters use these laws, that effect knob texts follow the
 * slot's current type and buttons, that switches are boolean, and that the parameter tree groups
 * follow table order.
 */
#include "params/ParamTable.h"
#include "params/ParamText.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>
#include <cmath>

namespace ParamTextTestFile
{
using namespace ParamTable;

// Compared below with ParamText::unused to skip the read back.
const char* unusedText() { return "\xe2\x80\x94"; } // what a control the type does not use reads

// One expectation: parameter, normalised value and text, plus the slot context that knob and
// button texts depend on.
struct TextCase
{
    int index;
    float value;       // normalised
    const char* text;
    int type = 0;      // the slot's effect type, for knobs and buttons
    // In these cases button 1 turns a delay time into a note value and button 2 turns a pitch
    // shift negative.
    std::array<bool, 4> buttons {};
};

// Value -> text, and text -> a value that shows the same text again: what a
// host shows, and what typing that text back into it sets.
TEST (ParamText, TextsAndTheirRoundTrips)
{
    const int lowInput = bandIndex (0, bandInput), midOutput = bandIndex (1, bandOutput);
    const int lowType = bandIndex (0, bandFxType), knob1 = bandIndex (0, bandKnob1);
    // Worked: 0.75 gives 2x - 1 = 0.5, cubed 0.125, times 24 = +3.00dB; 0.49 gives 24 * (-0.02)^3,
    // about -0.0002, shown as 0.00dB. Master gains are linear: 0.75 on the -12..+12 input is
    // +6.00dB. Width is 200x percent; any offset from pan centre, even 0.0001, reads Right 1.
    const TextCase cases[] = {
        // Band gains follow the stage's cubic law, 24 (2x - 1)^3 dB, not 24x - 12.
        { lowInput, 0.0f, "-24.00dB" }, { lowInput, 0.5f, "0.00dB" }, { lowInput, 0.6f, "+0.19dB" },
        { lowInput, 0.75f, "+3.00dB" }, { midOutput, 1.0f, "+24.00dB" }, { midOutput, 0.49f, "0.00dB" },
        { masterInput, 0.75f, "+6.00dB" }, { masterOutput, 0.0f, "-12.00dB" },
        { masterWidth, 0.5f, "100%" }, { bandIndex (2, bandWidth), 0.505f, "101%" }, { masterWidth, 1.0f, "200%" },
        { masterPan, 0.5f, "Center" }, { masterPan, 0.0f, "Left 100" }, { bandIndex (1, bandPan), 0.75f, "Right 50" },
        { masterPan, 0.5001f, "Right 1" },
        { lowMidFreq, 0.5f, "254.9Hz" }, { lowMidFreq, 0.0f, "50Hz" }, { midHighFreq, 1.0f, "14000Hz" },
        { lowType, 0.0f, "None" }, { lowType, 4.0f / 28.0f, "Reverb" }, { lowType, 5.0f / 28.0f, "Chorus" },
        { lowType, 20.0f / 28.0f, "Gate" }, { lowType, 1.0f, "--------" },
        { masterLimit, 1.0f, "On" }, { bandIndex (2, bandMute), 0.0f, "Off" },
        { bandIndex (0, bandSlotOnOff), 1.0f, "On" },
        // Effect knobs: the type's caption and the value in the effect's unit.
        { knob1, 0.5f, "Time 346 ms", 1 }, { knob1 + 1, 0.16f, "FB 40 %", 1 }, { knob1 + 2, 0.0f, "Hicut Off", 1 },
        { knob1 + 3, 0.25f, "Pan Left 50", 1 }, { knob1, 1.0f, "Time 4 s", 1 },
        { knob1, 0.5f, "Time 1/8", 1, { true } },
        { knob1, 0.3f, "Pre 6.45 ms", 4 }, { knob1 + 4, 0.3f, unusedText(), 4 },
        { knob1, 0.5f, "Rate 0.335 Hz", 5 }, { knob1 + 3, 0.5f, "Gain +6.0 dB", 5 }, { knob1 + 4, 0.5f, "D/W 50 %", 5 },
        { knob1, 0.3f, "Rate 39.8 Hz", 11 }, { knob1 + 2, 0.5f, "Vowel 3", 12 },
        { knob1, 1.0f, "Shift +12.0 st", 14 }, { knob1, 1.0f, "Shift -12.0 st", 14, { false, true } },
        { knob1 + 2, 0.5f, "Hicut 3371 Hz", 15 }, { knob1 + 1, 0.5f, "Ratio 2.66:1", 18 },
        { knob1, 0.5f, "Thresh -27.0 dB", 20 }, { knob1 + 1, 0.3f, "Atk 3.97 ms", 20 },
        { knob1, 0.5f, unusedText(), 0 }, { knob1, 0.5f, unusedText(), 23 },
        { bandIndex (0, bandButton1), 1.0f, "On", 1 }, { bandIndex (0, bandButton1), 1.0f, "On", 13 },
        { bandIndex (0, bandButton4), 0.0f, "Off", 3 },
    };

    // Each case checks the text, then reads the text back and requires the same text, not the same
    // value, since texts are rounded.
    for (const auto& c : cases)
    {
        const ParamText::SlotContext slot { c.type, c.buttons };
        const auto text = ParamText::textFor (c.index, c.value, slot);
        EXPECT_EQ (text, juce::String::fromUTF8 (c.text)) << idOf (c.index) << " at " << c.value << ", type " << c.type;

        // The unused text has no value to read back.
        if (text == ParamText::unused)
            continue;
        const auto back = ParamText::valueFor (c.index, text, slot);
        ASSERT_TRUE (back.has_value()) << "'" << text << "' does not read back for " << idOf (c.index);
        EXPECT_EQ (ParamText::textFor (c.index, *back, slot), text) << idOf (c.index) << " from '" << text << "'";
    }
}

// Values a user would type, in other spellings than the texts.
TEST (ParamText, TypedValues)
{
    // Worked: -3 dB on a band output solves 24 (2x - 1)^3 = -3, so 2x - 1 = -cbrt (0.125) = -0.5
    // and x = 0.25; on the linear master input (-3 + 12) / 24 = 9/24. Values past an end clamp to
    // it (40 dB, 1.3 kHz, 1400 Hz); effect names match in any case and a bare number picks the
    // type index.
    const struct { int index; const char* typed; float expected; int type = 0; } cases[] = {
        { bandIndex (0, bandOutput), "-3 dB", 0.5f * (1.0f - std::cbrt (0.125f)) },
        { bandIndex (0, bandInput), "+24", 1.0f }, { bandIndex (0, bandInput), "-inf", 0.0f },
        { masterInput, "-3dB", 9.0f / 24.0f }, { masterOutput, "40 dB", 1.0f },
        { masterWidth, "150 %", 0.75f }, { masterPan, "center", 0.5f }, { masterPan, "L 100", 0.0f },
        { lowMidFreq, "1.3 kHz", 1.0f }, { midHighFreq, "1400 Hz", 0.0f },
        { bandIndex (1, bandFxType), "chorus", 5.0f / 28.0f }, { bandIndex (1, bandFxType), "Ring Mod", 11.0f / 28.0f },
        { bandIndex (1, bandFxType), "7", 7.0f / 28.0f },
        { masterBypass, "on", 1.0f }, { masterBypass, "OFF", 0.0f }, { bandIndex (2, bandSolo), "1", 1.0f },
        { bandIndex (0, bandKnob1), "0.03 s", 0.0f, 1 }, { bandIndex (0, bandKnob1), "Time 4000 ms", 1.0f, 1 },
        { bandIndex (0, bandKnob1 + 2), "off", 0.0f, 1 },
    };
    for (const auto& c : cases)
    {
        // No button is held, so knob texts use the effect's plain unit.
        const auto value = ParamText::valueFor (c.index, c.typed, { c.type, {} });
        ASSERT_TRUE (value.has_value()) << c.typed << " for " << idOf (c.index);
        EXPECT_NEAR (*value, c.expected, 1.0e-4f) << c.typed << " for " << idOf (c.index);
    }
}

TEST (ParamText, NonsenseNamesNoValue)
{
    // Each has the wrong unit for its parameter, is empty, is a near-miss name, or uses a word the
    // slot's type does not accept: off sets Hicut on type 1 but not on type 15.
    const struct { int index; const char* typed; int type = 0; } cases[] = {
        { bandIndex (0, bandInput), "loud" }, { bandIndex (0, bandInput), "3 Hz" }, { masterPan, "up 20" },
        { lowMidFreq, "" }, { lowMidFreq, "5 ms" }, { bandIndex (0, bandFxType), "Chorusx" },
        { masterLimit, "maybe" }, { bandIndex (0, bandKnob1), "3 dB", 1 }, { bandIndex (0, bandKnob1), "200", 0 },
        { bandIndex (0, bandKnob1 + 2), "off", 15 },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (ParamText::valueFor (c.index, c.typed, { c.type, {} }).has_value()) << "'" << c.typed << "' for " << idOf (c.index);
}

// A host that passes NaN gets the text of 0, not "nanHz".
TEST (ParamText, NanReadsAsZero)
{
    // Every parameter is checked under type 0 and type 15, so knob texts of an empty and a used
    // slot are both covered.
    for (int index = 0; index < numParams; ++index)
        for (const int type : { 0, 15 })
            EXPECT_EQ (ParamText::textFor (index, std::nan (""), { type, {} }), ParamText::textFor (index, 0.0, { type, {} }))
                << idOf (index);
}

// The host side: one text law, a typed value sets it, nonsense leaves it,
// named steps and toggles with the stored values they always had.
TEST (HostParameters, TextsStepsAndGroupsAsHostsSeeThem)
{
    Zutriax_freeAudioProcessor processor;
    auto& parameters = processor.getParameters();
    auto* lowType = parameters[bandIndex (0, bandFxType)];
    auto* lowKnob1 = parameters[bandIndex (0, bandKnob1)];
    auto* lowOutput = parameters[bandIndex (0, bandOutput)];

    EXPECT_EQ (lowOutput->getText (0.75f, 64), "+3.00dB");
    // Unreadable text returns the current value, so typing nonsense leaves the parameter where it
    // was.
    EXPECT_FLOAT_EQ (lowOutput->getValueForText ("nonsense"), lowOutput->getValue());
    EXPECT_EQ (lowOutput->getText (lowOutput->getValueForText ("-3 dB"), 64), "-3.00dB");

    EXPECT_TRUE (lowType->isDiscrete());
    EXPECT_FALSE (lowType->isBoolean());
    // 29 steps are the types 0 to 28; Delay, type 1, sits at 1/28.
    EXPECT_EQ (lowType->getNumSteps(), 29);
    EXPECT_EQ (lowType->getAllValueStrings().size(), 29);
    EXPECT_EQ (lowType->getAllValueStrings()[1], "Delay");
    EXPECT_FLOAT_EQ (lowType->getValueForText ("Delay"), 1.0f / 28.0f);

    for (int i = 0; i < numParams; ++i)
    {
        // The boolean flag matches ParamText::isSwitch for all 65 parameters, and each switch has
        // two steps.
        EXPECT_EQ (parameters[i]->isBoolean(), ParamText::isSwitch (i)) << idOf (i);
        if (ParamText::isSwitch (i))
        {
            EXPECT_EQ (parameters[i]->getNumSteps(), 2) << idOf (i);
        }
    }

    // Knob texts follow the slot's type as it changes.
    EXPECT_EQ (lowKnob1->getText (0.5f, 64), ParamText::unused);
    // Setting the type to 1 on the processor changes the text the same knob parameter gives for
    // the same value.
    processor.setParameterNormalised (bandIndex (0, bandFxType), 1.0f / 28.0f);
    EXPECT_EQ (lowKnob1->getText (0.5f, 64), "Time 346 ms");
    processor.setParameterNormalised (bandIndex (0, bandButton1), 1.0f);
    EXPECT_EQ (lowKnob1->getText (0.5f, 64), "Time 1/8");

    // Groups in table order: each band with its slot, then master and crossover.
    const auto groups = static_cast<juce::AudioProcessor&> (processor).getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 5);
    const char* names[] = { "Low band", "Mid band", "High band", "Master", "Crossover" };
    // index runs over every group's parameters, nested ones included, and must end at 65, so the
    // groups cover the table in order with no gap or repeat.
    int index = 0;
    for (int g = 0; g < groups.size(); ++g)
    {
        EXPECT_EQ (groups[g]->getName(), names[g]);
        for (auto* parameter : groups[g]->getParameters (true))
            EXPECT_EQ (parameter->getParameterIndex(), index++) << names[g];
    }
    EXPECT_EQ (index, numParams);
    // The low band holds exactly one subgroup, its effect slot.
    EXPECT_EQ (groups[0]->getSubgroups (false).size(), 1);
    EXPECT_EQ (groups[0]->getSubgroups (false)[0]->getName(), "Low effect slot");
}
} // namespace ParamTextTestFile
