#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Scratch audio of an effect kernel. It starts at 4096 samples and only grows,
// in whole groups of four, so the audio thread allocates only when a host
// sends a block larger than any it sent before.
namespace EffectScratch
{
constexpr int initialSamples = 4096;

inline void grow (juce::AudioBuffer<float>& scratch, int numSamples)
{
    if (numSamples > scratch.getNumSamples())
        scratch.setSize (scratch.getNumChannels(), (numSamples + 3) / 4 * 4, false, true, true);
}
} // namespace EffectScratch
