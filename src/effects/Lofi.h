#pragma once

#include "dsp/DcBlocker.h"
#include "dsp/LfoPhasor.h"
#include "dsp/RampedLowpass.h"
#include "dsp/RampedValue.h"
#include "dsp/WetDryBlend.h"
#include "effects/CoreEffectShell.h"

#include <atomic>

// One channel of the Lofi: rounds every sample to a multiple of a step that
// the Lofi knob sets and a slow LFO widens, then a hicut, a DC blocker and D/W.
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
    // Both sides in one pass: the hicut filters are serial recursions, and
    // the two run side by side. Each side hears only its own input.
    static void processPair (LofiCore& left, LofiCore& right, float* leftSamples, float* rightSamples,
                             const float* leftPhases, const float* rightPhases, int numSamples) noexcept;

private:
    // The quantised signal, before the hicut, in the scratch.
    float* quantise (const float* x, const float* phases, int numSamples) noexcept;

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
    // The step is held per block while the LFO moves it, so the rounding
    // error no longer averages out over the waveform: the wet signal gains a
    // little DC (up to -72 dBFS), drained here.
    DcBlocker dcBlocker;
};

// Type 16, "Lofi": Rate, Mod, Lofi, Hicut, D/W; Button1 Width runs the right
// channel's LFO half a cycle from the left.
class ZuLofiProcessor final : public CorePairEffect<LofiCore>
{
public:
    ZuLofiProcessor() { initialise(); }

    void initialise() override;
    void setParameter (int index, float value) override;
    void reset() override;

private:
    void followSampleRate (float newSampleRate) override;
    void growScratch (int numSamples) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    LfoPhasor lfo;
    std::atomic<bool> stereoLfo { false };
    juce::AudioBuffer<float> phases { 2, 0 };
};
