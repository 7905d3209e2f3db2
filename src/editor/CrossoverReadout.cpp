/*
 * Picks the crossover parameter from the label's name and lets ParamText format the value for it;
 * any other name gives an empty string.
 */
#include "editor/CrossoverReadout.h"
#include "params/ParamTable.h"
#include "params/ParamText.h"

namespace CrossoverReadout
{
    juce::String textFor (const juce::String& labelName, double x)
    {
        if (labelName == "low/mid")
            return ParamText::textFor (ParamTable::lowMidFreq, x);
        if (labelName == "mid/high")
            return ParamText::textFor (ParamTable::midHighFreq, x);
        return {};
    }
}
