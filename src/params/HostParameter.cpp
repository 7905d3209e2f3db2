/*
 * Builds each host parameter from its ParamTable row and routes text both ways through ParamText,
 * passing the slot's current type and buttons when a source is set and an empty context otherwise.
 * Switches report two steps and the effect type one step per type; every other parameter reports
 * the framework's default step count.
 */
#include "params/HostParameter.h"
#include "params/ParamTable.h"

ZuHostParameter::ZuHostParameter (int tableIndex)
    : juce::AudioParameterFloat (juce::ParameterID { ParamTable::idOf (tableIndex), 1 },
                                 ParamTable::nameOf (tableIndex),
                                 // Continuous, as always: a type value of 3.7
                                 // from an old session still plays type 3.
                                 juce::NormalisableRange<float> (0.0f, ParamTable::endOf (tableIndex)),
                                 ParamTable::defaultOf (tableIndex)),
      index (tableIndex)
{
}

juce::String ZuHostParameter::getText (float normalisedValue, int maximumLength) const
{
    const auto text = ParamText::textFor (index, normalisedValue, slot());
    // A maximumLength of 0 or less means no limit; otherwise the text is cut to that many
    // characters.
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float ZuHostParameter::getValueForText (const juce::String& text) const
{
    if (const auto typed = ParamText::valueFor (index, text, slot()))
        return *typed;
    // Unreadable text returns the current value, normalised, so the host's edit changes nothing.
    return convertTo0to1 (get());
}

bool ZuHostParameter::isDiscrete() const
{
    // Switches and the effect type are discrete; knobs, gains, pans and crossovers stay
    // continuous.
    return ParamText::isSwitch (index) || ParamText::isEffectType (index);
}

bool ZuHostParameter::isBoolean() const
{
    return ParamText::isSwitch (index);
}

int ZuHostParameter::getNumSteps() const
{
    if (ParamText::isSwitch (index))
        return 2;
    // The type ends at 28, which gives 29 steps, one for each of the 29 names.
    if (ParamText::isEffectType (index))
        return (int) ParamTable::endOf (index) + 1;
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}
