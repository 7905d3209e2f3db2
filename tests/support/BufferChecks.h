#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cmath>

// True when no sample of any channel is NaN or infinite.
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}
