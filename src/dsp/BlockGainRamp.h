#pragma once

#include "dsp/LinearGainFade.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Output gain of a processed signal, applied per block. A new gain is not
// stepped in: the block fades linearly from the gain the previous block ended
// with, so level and pan moves never click. Audio thread only.
class BlockGainRamp
{
public:
    explicit BlockGainRamp (float initialGain) noexcept : lastGain (initialGain) {}

    void jumpTo (float gain) noexcept { lastGain = gain; }
    float getLastGain() const noexcept { return lastGain; }

    // Either channel pointer may be null (mono users pass one).
    void apply (float* first, float* second, int numSamples, float gain) noexcept
    {
        if (gain != lastGain)
        {
            fade (first, numSamples, lastGain, gain);
            fade (second, numSamples, lastGain, gain);
            lastGain = gain;
        }
        else if (gain == 0.0f)
        {
            clear (first, numSamples);
            clear (second, numSamples);
        }
        else if (gain != 1.0f)
        {
            scale (first, numSamples, gain);
            scale (second, numSamples, gain);
        }
    }

private:
    static void fade (float* data, int numSamples, float startGain, float endGain) noexcept
    {
        if (data != nullptr)
            applyLinearGainFade (data, numSamples, startGain, (endGain - startGain) / (float) numSamples);
    }

    static void scale (float* data, int numSamples, float gain) noexcept
    {
        if (data != nullptr)
            juce::FloatVectorOperations::multiply (data, gain, numSamples);
    }

    static void clear (float* data, int numSamples) noexcept
    {
        if (data != nullptr)
            juce::FloatVectorOperations::clear (data, numSamples);
    }

    float lastGain;
};
