/*
 * Stereo stage for the None type that leaves every buffer exactly as the host passed it.
 */
#pragma once

#include "effects/ZuFxProcessorBase.h"

// Type 0, "None": passes the audio untouched.
class ZuBlankProcessor final : public ZuFxProcessorBase
{
public:
    void prepareToPlay (double sampleRate, int maximumBlockSize) override
    {
        setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
    }

    using ZuFxProcessorBase::processBlock;
    // With input and output sharing one buffer, doing nothing passes the audio through.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};
