#pragma once

#include "effects/DelayChannelCore.h"
#include "effects/DelayEffectShell.h"

#include <atomic>

// One channel of the EnvDelay: a feedback line whose time is the Time setting
// plus an offset that the effect derives from the input's loudness.
class EnvDelayChannel : public DelayChannelCore
{
public:
    EnvDelayChannel (bool isLeftChannel, float sampleRate, float initialSeconds);

    // Audio thread.
    void process (float* samples, int numSamples, float timeOffsetSeconds) noexcept;
    bool isGliding() const noexcept;

private:
    float glideTarget = 0.0f; // the time the line glided towards last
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
