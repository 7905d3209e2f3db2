#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A gain that moves across one block without a click: the first sample gets
// the start gain and each next one step more, as the framework's gain ramp
// does, so the block ends a step short of where the next one starts.
// Audio thread; the gain is accumulated sample by sample.
inline void applyLinearGainFade (float* data, int numSamples, float startGain, float step) noexcept
{
    if (step == 0.0f)
    {
        juce::FloatVectorOperations::multiply (data, startGain, numSamples);
        return;
    }
    float gain = startGain;
    for (int i = 0; i < numSamples; ++i)
    {
        data[i] *= gain;
        gain += step;
    }
}
