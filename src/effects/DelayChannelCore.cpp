/*
 * Holds what each feedback-delay channel is built from: the time, feedback, dip, level and pan
 * ramps, the echo line, and the wet and seconds scratch. Per block, nextLoopGain steps the
 * feedback and the dip into a loop-gain piece for the line. mixRepeats then scales the wet buffer
 * by make-up, level and pan and adds it onto the samples. startAt and reset snap every ramp to its
 * target, so the next block begins without fades.
 */
#include "effects/DelayChannelCore.h"
#include "dsp/FastSqrt.h"

// time is built with initialSeconds before setSampleRate runs, so the line jumps straight to it.
DelayChannelCore::DelayChannelCore (const DelayChannelVoicing& channelVoicing, bool isLeftChannel, float rate,
                                    float initialSeconds)
    : voicing (channelVoicing), isLeft (isLeftChannel), sampleRate (rate), time (initialSeconds)
{
    setSampleRate (rate);
}

void DelayChannelCore::setRamps() noexcept
{
    time.reset (sampleRate, voicing.timeRampSeconds);
    feedback.reset (sampleRate, voicing.controlRampSeconds);
    duck.setRamp (sampleRate, voicing.duckRampSeconds);
    level.reset (sampleRate, voicing.controlRampSeconds);
    panGain.reset (sampleRate, voicing.controlRampSeconds);
}

void DelayChannelCore::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    setRamps();
    line.prepare (voicing.longestMemorySeconds, sampleRate);
    line.jumpTo (time.getTargetValue());
}

void DelayChannelCore::ensureScratch (int numSamples)
{
    if ((int) wet.size() < numSamples)
    {
        wet.resize ((size_t) numSamples);
        seconds.resize ((size_t) numSamples);
    }
}

void DelayChannelCore::setFeedbackKnob (float knob) noexcept { feedback.setValue (voicing.feedbackForKnob (knob)); }
// The left side takes 1 - knob and the right takes knob, so at knob 0 the left gets fastSqrt(1)
// and the right fastSqrt(0).
void DelayChannelCore::setPanKnob (float knob) noexcept { panGain.setValue (fastSqrt (isLeft ? 1.0f - knob : knob)); }
void DelayChannelCore::setLevelKnob (float knob) noexcept { level.setValue (knob); }

void DelayChannelCore::retime (float newSeconds) noexcept
{
    duck.moveDipping (time, newSeconds, voicing.timeChangeDuck);
}

void DelayChannelCore::startAt (float newSeconds) noexcept
{
    time.setValue (newSeconds);
    // Calling setRamps after setValue snaps the time and the other ramps to their targets, and the
    // two gains then jump to those values.
    setRamps();
    duck.reset();
    line.jumpTo (newSeconds);
    repeatsGain.jumpTo (level.getCurrentValue() * panGain.getCurrentValue());
    feedbackFade.jumpTo (feedback.getCurrentValue());
}

void DelayChannelCore::reset (float newSeconds) noexcept
{
    setFeedbackKnob (0.5f);
    setPanKnob (0.5f);
    setLevelKnob (0.5f);

    // The line is emptied, so nothing is left to ramp or glide from: start
    // the next block at the defaults.
    startAt (newSeconds);
    line.clear();
}

bool DelayChannelCore::isGlidingTowards (float lineSeconds) const noexcept
{
    return time.isSmoothing() || ! line.hasReached (lineSeconds) || duck.isDipping() || feedback.isSmoothing()
        || level.isSmoothing() || panGain.isSmoothing();
}

SampleRamp::Piece DelayChannelCore::nextLoopGain (int numSamples) noexcept
{
    const float feedbackGain = feedback.getNextValue();
    // Worked: a last feedback of 0.5, a new one of 0.6, no dip and 64 samples give a piece that
    // starts at 0.5 and steps by 0.1 / 64 ≈ 0.00156, with both ends capped by limitLoopGain.
    return EchoLine::loopGainPiece (feedbackFade, feedbackGain, duck.next(), numSamples);
}

void DelayChannelCore::mixRepeats (float* samples, int numSamples) noexcept
{
    juce::FloatVectorOperations::multiply (wet.data(), voicing.repeatsMakeUp, numSamples);
    repeatsGain.apply (wet.data(), nullptr, numSamples, level.getNextValue() * panGain.getNextValue());
    juce::FloatVectorOperations::add (samples, wet.data(), numSamples);
}
