#pragma once

#include <juce_core/juce_core.h>

// The crossover read-outs: the knob's normalised value shown in hertz, with
// the same logarithmic laws the crossover itself uses.
namespace CrossoverReadout
{
    // "low/mid" and "mid/high" are the read-out labels' names; any other name
    // shows nothing.
    juce::String textFor (const juce::String& labelName, double normalisedValue);
}
