#pragma once

#include "effects/ZuFxProcessorBase.h"
#include <atomic>

// Splits one channel (channel 0 of a three-channel buffer) into low, mid and
// high in channels 0, 1 and 2.
//
// The crossover filters are not in yet: until they are, the whole signal
// travels in the low band and the mid and high bands stay silent, so the
// bands still sum to the input.
class ThreeBandSplitProcessor final : public ZuFxProcessorBase
{
public:
    void prepareToPlay (double sampleRate, int maximumBlockSize) override
    {
        setPlayConfigDetails (1, 3, sampleRate, maximumBlockSize);
    }

    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        for (int channel = 1; channel < juce::jmin (3, buffer.getNumChannels()); ++channel)
            buffer.clear (channel, 0, buffer.getNumSamples());
    }

    // Silent blocks (as judged by the engine) need no filtering.
    void setSignalPresent (bool present) noexcept { signalPresent.store (present, std::memory_order_relaxed); }

private:
    std::atomic<bool> signalPresent { false };
};
