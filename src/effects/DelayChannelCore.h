#pragma once

#include "dsp/BlockGainRamp.h"
#include "dsp/RampedValue.h"
#include "effects/EchoLine.h"

#include <vector>

// How one delay's channels are voiced: what sets Delay and EnvDelay apart in
// the parts their channels share.
struct DelayChannelVoicing
{
    float longestMemorySeconds;
    // Stepped once per block.
    double timeRampSeconds;
    double controlRampSeconds; // feedback, level and pan
    double duckRampSeconds;
    float timeChangeDuck; // how far the feedback dips while the time moves
    float repeatsMakeUp;
    float (*feedbackForKnob) (float knob) noexcept;
};

// What every single-line delay channel is made of: a feedback line with its
// time, feedback, dip, level and pan ramps, the side's pan law and the
// scratch its block runs in. A channel adds its own knobs and its block, and
// extends setSampleRate, startAt and reset where it holds more state.
class DelayChannelCore
{
public:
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
    // Knobs at their defaults and the line emptied.
    void reset (float seconds) noexcept;

protected:
    DelayChannelCore (const DelayChannelVoicing& channelVoicing, bool isLeftChannel, float sampleRate,
                      float initialSeconds);

    // Whether any ramp still moves or the line's read time has yet to reach lineSeconds.
    bool isGlidingTowards (float lineSeconds) const noexcept;
    // This block's feedback, dipped while the time moves and kept from
    // running away, a moved FB faded across the block (see loopGainPiece).
    SampleRamp::Piece nextLoopGain (int numSamples) noexcept;
    // Make-up, level and pan on wet, then onto the samples.
    void mixRepeats (float* samples, int numSamples) noexcept;

    const DelayChannelVoicing voicing;
    const bool isLeft;
    float sampleRate;

    RampedValue time;
    RampedValue feedback { 0.5f };
    FeedbackDuck duck;
    RampedValue level { 0.5f };
    RampedValue panGain { 0.707f };
    // Starts at level * pan, so the first repeats are not faded in from another gain.
    BlockGainRamp repeatsGain { level.getCurrentValue() * panGain.getCurrentValue() };
    BlockGainRamp feedbackFade { feedback.getCurrentValue() };

    EchoLine line;
    std::vector<float> wet, seconds;

private:
    void setRamps() noexcept;
};
