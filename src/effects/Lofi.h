#pragma once

#include "dsp/LfoPhasor.h"
#include "dsp/RampedLowpass.h"
#include "dsp/RampedValue.h"
#include "dsp/WetDryBlend.h"
#include "effects/ZuFxProcessorBase.h"

#include <atomic>
#include <memory>

// One channel of the Lofi: rounds every sample to a multiple of a step that
// the Lofi knob sets and a slow LFO widens, then a hicut and D/W.
class LofiCore
{
public:
    explicit LofiCore (float sampleRate);

    // Any thread.
    void setMod (float knob) noexcept;
    void setLofi (float knob) noexcept;
    void setHicut (float knob) noexcept;
    void setMix (float knob) noexcept { mix.setMix (knob); }

    // Prepare time.
    void setSampleRate (float newSampleRate) noexcept;
    void growScratch (int numSamples);

    // Audio thread.
    void reset() noexcept;
    void process (float* x, const float* phases, int numSamples) noexcept;

private:
    float sampleRate;
    // LFO widening reached at the end of the previous block: the step is held
    // for a whole block, so it follows the LFO one block late.
    float lfoValue = 0.0f;
    float modAmount = 1.0f;
    juce::AudioBuffer<float> scratch;
    WetDryBlend mix;
    RampedValue lofiAmount { 0.0f };
    RampedValue modSmoother { 0.0f };
    RampedLowpass hicut;
};

// Type 16, "Lofi": Rate, Mod, Lofi, Hicut, D/W; Button1 Width runs the right
// channel's LFO half a cycle from the left.
class ZuLofiProcessor final : public ZuFxProcessorBase
{
public:
    ZuLofiProcessor();

    void initialise() override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void setParameter (int index, float value) override;
    void reset() override;

private:
    void growScratch (int numSamples);

    std::unique_ptr<LofiCore> left, right;
    LfoPhasor lfo;
    std::atomic<bool> stereoLfo { false };
    juce::AudioBuffer<float> phases { 2, 0 };
};
