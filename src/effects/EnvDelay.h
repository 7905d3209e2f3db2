#pragma once

#include "dsp/BlockGainRamp.h"
#include "dsp/RampedValue.h"
#include "effects/DelayEffectShell.h"
#include "effects/EchoLine.h"

#include <atomic>
#include <vector>

// One channel of the EnvDelay: a feedback line whose time is the Time setting
// plus an offset that the effect derives from the input's loudness.
class EnvDelayChannel
{
public:
    EnvDelayChannel (bool isLeftChannel, float sampleRate, float initialSeconds);

    // Prepare time: reallocates and clears the memory.
    void setSampleRate (float newSampleRate);
    // Grows only; the audio thread calls it just for blocks larger than any seen.
    void ensureScratch (int numSamples);

    // Any thread.
    void setFeedbackKnob (float knob) noexcept;
    void setPanKnob (float knob) noexcept;
    void setLevelKnob (float knob) noexcept;

    // Audio thread.
    void retime (float seconds) noexcept;
    // Prepare time: the time set before the audio starts is where the line
    // starts, with every ramp at its target and no dip of the repeats.
    void startAt (float seconds) noexcept;
    void reset (float seconds) noexcept;
    void process (float* samples, int numSamples, float timeOffsetSeconds) noexcept;
    bool isGliding() const noexcept;

private:
    void setRamps() noexcept;

    const bool isLeft;
    float sampleRate;

    RampedValue time;
    RampedValue feedback { 0.5f };
    FeedbackDuck duck;
    RampedValue level { 0.5f };
    RampedValue panGain { 0.707f };
    // Starts at level * pan, so the first repeats are not faded in from another gain.
    BlockGainRamp repeatsGain { level.getCurrentValue() * panGain.getCurrentValue() };

    EchoLine line;
    float glideTarget = 0.0f; // the time the line glided towards last
    std::vector<float> wet, seconds;
};

// Type 2, "EnvDelay": Time, Env, FB, Pan, Lev, Sync; Button2 turns the
// envelope around. Loud passages stretch the echo time (or shrink it, turned
// around), so the repeats glide in pitch with the dynamics.
class ZuEnvDelayProcessor final : public DelayEffectShell<StereoDelayChannels<EnvDelayChannel>>
{
public:
    ZuEnvDelayProcessor();

    void setParameter (int index, float value) override;

    static float envelopeAmountForKnob (float knob) noexcept;

private:
    void processLines (juce::AudioBuffer<float>& buffer, int numSamples) noexcept override;
    void resetOwnControls() noexcept override;

    std::atomic<float> envelopeAmount { 0.5f };
    std::atomic<float> envelopeSign { 1.0f };
};
