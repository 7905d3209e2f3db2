#pragma once

#include "bands/CrossoverSection.h"
#include "effects/ZuFxProcessorBase.h"

#include <atomic>

// Splits a stereo pair (or one channel) into low, mid and high with a
// flat-magnitude sum.
//
// The low/mid section splits the input; the mid/high section splits its high
// output into mid and high. The low band goes through a third section set to
// the mid/high frequency and is taken as that section's low + high, i.e. its
// allpass, so all three bands carry the same mid/high phase shift and
// low + mid + high is the input through two allpasses.
class ThreeBandSplitProcessor final : public ZuFxProcessorBase
{
public:
    ThreeBandSplitProcessor();

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;

    // One channel: channel 0 of a three-channel buffer into low, mid and high
    // in channels 0, 1 and 2.
    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

    // Both channels at once: input[0..1] into channels 0 and 1 of each band.
    // The input may be the low band's own channels.
    void splitStereo (const float* const* input, float* const* low, float* const* mid, float* const* high,
                      int numSamples) noexcept;

    // "lowmid_freq" and "midhigh_freq", 0..1; every other ID is ignored.
    void setParameterById (const juce::String& parameterId, float value) override;

    // Silent blocks (as judged by the engine) let the filters ring out, then
    // skip them with cleared memories.
    void setSignalPresent (bool present) noexcept { signalPresent.store (present, std::memory_order_relaxed); }

    // Read-only, for tests.
    const CrossoverSection& getLowMidSection() const noexcept { return lowMid; }
    const CrossoverSection& getMidHighSection() const noexcept { return midHigh; }
    const CrossoverSection& getLowBandAllpassSection() const noexcept { return lowBandAllpass; }

private:
    template <int numChannels>
    void splitRun (const float* const* input, float* const* low, float* const* mid, float* const* high,
                   int numSamples) noexcept;
    template <int numChannels>
    void splitBlock (const float* const* input, float* const* low, float* const* mid, float* const* high,
                     int numSamples) noexcept;
    // The split when the engine hears signal; otherwise the bands are zeroed
    // and the memories cleared once.
    template <int numChannels>
    void splitOrIdle (const float* const* input, float* const* low, float* const* mid, float* const* high,
                      int numSamples) noexcept;
    void clearMemories() noexcept;

    // Samples between the points a gliding frequency's coefficients are
    // worked out for.
    static constexpr int glideRunLength = 32;
    // A tail whose memories are all this small (-100 dBFS) stops with a step
    // far below anything audible.
    static constexpr float restingMemoryLevel = 1.0e-5f;

    CrossoverSection lowMid, midHigh, lowBandAllpass;
    std::atomic<bool> signalPresent { true };
    bool running = true; // false once a silent block has cleared the memories
};
