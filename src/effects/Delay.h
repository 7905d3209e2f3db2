#pragma once

#include "dsp/OnePoleTpt.h"
#include "dsp/RampedValue.h"
#include "effects/DelayChannelCore.h"
#include "effects/DelayEffectShell.h"

#include <atomic>

// One channel of the Delay: a feedback line of up to 4 s whose repeats pass
// a high-cut and this side's pan gain before they are added to the dry signal.
class SimpleDelayChannel : public DelayChannelCore
{
public:
    SimpleDelayChannel (bool isLeftChannel, float sampleRate, float initialSeconds);

    // The core's, with the hicut's rate, ramp and state alongside.
    void setSampleRate (float newSampleRate);
    void startAt (float seconds) noexcept;
    void reset (float seconds) noexcept;

    // Any thread.
    void setHicutKnob (float knob) noexcept;

    // Audio thread.
    void process (float* samples, int numSamples) noexcept;
    // Both channels, each exactly as process gives it, with the two hicut
    // filters (serial recursions) run side by side.
    static void processPair (SimpleDelayChannel& left, SimpleDelayChannel& right, float* leftSamples,
                             float* rightSamples, int numSamples) noexcept;
    bool isGliding() const noexcept;

    static float hicutHz (float knob) noexcept;

private:
    // The cutoff's ramp at this rate, and the filter at its target.
    void startHicutAtTarget() noexcept;
    // The line's repeats into wet; false, with the ramps moved on and the
    // hicut emptied, when nothing in them can be heard.
    bool renderRepeats (float* samples, int numSamples) noexcept;
    // The two halves of renderRepeats around the line's run: the loop gain
    // for this block with the read times filled in, then the check.
    SampleRamp::Piece startRepeats (int numSamples) noexcept;
    bool repeatsHeard (int numSamples) noexcept;
    // Whether the hicut runs this block (its cutoff stepped) or is emptied.
    bool startHicut() noexcept;

    RampedValue cutoff { 18000.0f };
    std::atomic<bool> hicutOn { false };
    OnePoleTpt hicut;
};

// Type 1, "Delay": Time, FB, Hicut, Pan, Lev, Sync. The dry signal passes at
// unity; the repeats are added, placed between the sides by Pan.
class ZuSimpleDelayProcessor final : public DelayEffectShell<StereoDelayChannels<SimpleDelayChannel>>
{
public:
    ZuSimpleDelayProcessor();

    void setParameter (int index, float value) override;

private:
    void processLines (juce::AudioBuffer<float>& buffer, int numSamples) noexcept override;
};
