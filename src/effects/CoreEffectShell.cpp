/*
 * Routes host calls to the cores. Prepare forwards only a real rate change and grows scratch. Each
 * non-empty block first grows scratch if its size differs from the last, then reaches
 * processCores.
 */
#include "effects/CoreEffectShell.h"

void CoreEffectShell::startAtCurrentRate()
{
    stageSampleRate = rateOrDefault();
    setTempo (120.0f);
    stageBlockSize = 0;
}

void CoreEffectShell::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
    {
        stageSampleRate = (float) sampleRate;
        followSampleRate (stageSampleRate);
    }
    growScratch (maximumBlockSize);
    stageBlockSize = maximumBlockSize;
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
}

void CoreEffectShell::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0)
        return;
    // startAtCurrentRate sets stageBlockSize to 0, so the first block always grows the scratch,
    // even one of the prepared size.
    if (numSamples != stageBlockSize)
    {
        growScratch (numSamples);
        stageBlockSize = numSamples;
    }
    processCores (buffer, numSamples);
}
