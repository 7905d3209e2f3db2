#pragma once

#include "dsp/BlockGainRamp.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/RampedValue.h"
#include "effects/DelayEffectShell.h"
#include "effects/EchoLine.h"

#include <atomic>
#include <vector>

// One channel of the Delay: a feedback line of up to 4 s whose repeats pass
// a high-cut and this side's pan gain before they are added to the dry signal.
class SimpleDelayChannel
{
public:
    SimpleDelayChannel (bool isLeftChannel, float sampleRate, float initialSeconds);

    // Prepare time: reallocates and clears the memory.
    void setSampleRate (float newSampleRate);
    // Grows only; the audio thread calls it just for blocks larger than any seen.
    void ensureScratch (int numSamples);

    // Any thread.
    void setFeedbackKnob (float knob) noexcept;
    void setHicutKnob (float knob) noexcept;
    void setPanKnob (float knob) noexcept;
    void setLevelKnob (float knob) noexcept;

    // Audio thread.
    void retime (float seconds) noexcept;
    // Prepare time: the time set before the audio starts is where the line
    // starts, with every ramp at its target and no dip of the repeats.
    void startAt (float seconds) noexcept;
    void reset (float seconds) noexcept;
    void process (float* samples, int numSamples) noexcept;
    // Both channels, each exactly as process gives it, with the two hicut
    // filters (serial recursions) run side by side.
    static void processPair (SimpleDelayChannel& left, SimpleDelayChannel& right, float* leftSamples,
                             float* rightSamples, int numSamples) noexcept;
    bool isGliding() const noexcept;

    static float hicutHz (float knob) noexcept;

private:
    void setRamps() noexcept;
    // The line's repeats into wet; false, with the ramps moved on and the
    // hicut emptied, when nothing in them can be heard.
    bool renderRepeats (float* samples, int numSamples) noexcept;
    // The two halves of renderRepeats around the line's run: the loop gain
    // for this block with the read times filled in, then the check.
    float startRepeats (int numSamples) noexcept;
    bool repeatsHeard (int numSamples) noexcept;
    // Whether the hicut runs this block (its cutoff stepped) or is emptied.
    bool startHicut() noexcept;
    // Make-up, level and pan, then onto the samples.
    void mixRepeats (float* samples, int numSamples) noexcept;

    const bool isLeft;
    float sampleRate;

    RampedValue time;
    RampedValue feedback { 0.5f };
    FeedbackDuck duck;
    RampedValue level { 0.5f };
    RampedValue panGain { 0.707f };
    RampedValue cutoff { 18000.0f };
    std::atomic<bool> hicutOn { false };
    // Starts at level * pan, so the first repeats are not faded in from another gain.
    BlockGainRamp repeatsGain { level.getCurrentValue() * panGain.getCurrentValue() };

    EchoLine line;
    OnePoleTpt hicut;
    std::vector<float> wet, seconds;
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
