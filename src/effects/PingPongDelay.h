#pragma once

#include "dsp/BlockGainRamp.h"
#include "dsp/RampedValue.h"
#include "dsp/SampleRamp.h"
#include "effects/DelayEffectShell.h"
#include "effects/EchoLine.h"

#include <atomic>
#include <memory>
#include <vector>

// The band-pass that can colour the PingPong repeats: a trapezoidal
// state-variable filter with a Q of about 3.5, so it peaks (by that much) at
// its centre rather than just passing it. Audio thread only.
class RepeatsBandPass
{
public:
    RepeatsBandPass() noexcept { updateCoefficients(); }

    void setSampleRate (float newSampleRate) noexcept;
    void setCentre (float hz) noexcept;
    void reset() noexcept { low = band = 0.0f; }
    float process (float x) noexcept;

    static float dampingFactor() noexcept;

private:
    void updateCoefficients() noexcept;

    float sampleRate = 44100.0f;
    float centreHz = 12000.0f;
    float g = 0.0f, damping = dampingFactor(), h = 0.0f;
    float band = 0.0f, low = 0.0f;
};

// The two cross-fed lines of the PingPong: what the left line repeats is fed
// into the right line and the other way round, so repeats bounce between the
// sides; the right line's time is the left one times the Offset factor.
class PingPongLines
{
public:
    PingPongLines (float sampleRate, float initialSeconds);

    // Prepare time: reallocates and clears both memories.
    void setSampleRate (float newSampleRate);
    // Grows only; the audio thread calls it just for blocks larger than any seen.
    void ensureScratch (int numSamples);

    // Any thread.
    void setOffsetKnob (float knob) noexcept;
    void setFeedbackKnob (float knob) noexcept;
    void setBandPassKnob (float knob) noexcept;
    void setLevelKnob (float knob) noexcept;
    void setBandPassOn (bool shouldFilter) noexcept;

    // Audio thread.
    void retime (float seconds) noexcept;
    // Prepare time: the time set before the audio starts is where the line
    // starts, with every ramp at its target and no dip of the repeats.
    void startAt (float seconds) noexcept;
    void reset (float seconds) noexcept;
    void process (float* leftSamples, float* rightSamples, int numSamples) noexcept;
    bool isGliding() const noexcept;

    static float offsetFactor (float knob) noexcept;
    static float bandPassHz (float knob) noexcept;

private:
    void setRamps (double duckRampSeconds) noexcept;
    // The band-pass on the repeats in wet, crossfading while it is switched;
    // returns the make-up gain the repeats still need.
    float colourRepeats (int numSamples) noexcept;

    float sampleRate;

    RampedValue time;
    RampedValue offset { 0.5f };
    RampedValue feedback { 0.5f };
    RampedValue centre;
    RampedValue level { 0.5f };
    FeedbackDuck duck;
    BlockGainRamp repeatsGain { 0.5f };
    // The feedback, faded across each block from where the last one ended.
    BlockGainRamp feedbackFade { 0.5f };
    // 0 or 1, the share of the band-passed repeats: the switch crossfades.
    SampleRamp bandPassShare { 0.0f };

    EchoLine leftLine, rightLine;
    float leftGlideTarget = 0.0f, rightGlideTarget = 0.0f; // what the lines glided towards last
    RepeatsBandPass leftBandPass, rightBandPass;
    std::vector<float> leftWet, rightWet, leftSeconds, rightSeconds;
};

// Type 3, "PingPong": Time, Offset, FB, BP, Lev, Sync; Button4 switches the
// band-pass on. The dry signal passes at unity and the repeats are added.
class ZuPingPongDelayProcessor final : public DelayEffectShell<PingPongLines>
{
public:
    ZuPingPongDelayProcessor();

    void setParameter (int index, float value) override;

private:
    void processLines (juce::AudioBuffer<float>& buffer, int numSamples) noexcept override;
};
