/*
 * Colours, cross-feeds and mixes the repeats of a stereo ping-pong delay. ZuPingPongDelayProcessor
 * maps parameter indices onto PingPongLines and hands each block's two channels to
 * PingPongLines::process. That method steps each smoothed control once per block, glides both line
 * times, then runs a per-sample loop where each line's feedback is written into the other line.
 * Afterwards colourRepeats optionally band-passes or crossfades the repeats, and make-up and level
 * gains are applied before the repeats are added onto the dry samples in place. ensureScratch must
 * already cover the block length, because the four scratch vectors are indexed up to numSamples.
 */
#include "effects/PingPongDelay.h"
#include "dsp/OnePoleTpt.h"

#include <algorithm>
#include <cmath>

namespace
{
// 1 s of left time times an Offset of up to 1.99, and synced times of up to
// 4 s on the left, all fit.
constexpr float pingPongLongestMemorySeconds = 9.0f;

constexpr double pingPongRampSeconds = 0.0004;
// The duck ramp is a touch longer until the host first sets a rate.
constexpr double firstDuckRampSeconds = 0.00045;

// Dip depths passed to the duck when Time or Offset moves, so the lines can jump without the
// repeats clicking.
constexpr float pingPongTimeChangeDuck = 0.77f;
constexpr float offsetChangeDuck = 0.7f;
// Applied once to plain repeats and twice to band-passed ones, which therefore get 1.2 × 1.2 =
// 1.44.
constexpr float pingPongRepeatsMakeUp = 1.2f;
constexpr float defaultKnob = 0.5f;
constexpr double bandPassSwitchSeconds = 0.01;
} // namespace

//==============================================================================
float RepeatsBandPass::dampingFactor() noexcept
{
    // 0.5^1.5 ≈ 0.354, times 7.1 ≈ 2.51, plus 1 ≈ 3.51, so the damping is about 0.285, which is
    // the reciprocal of a Q near 3.5.
    return 1.0f / (std::pow (0.5f, 1.5f) * 7.1f + 1.0f);
}

void RepeatsBandPass::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateCoefficients();
    reset();
}

void RepeatsBandPass::setCentre (float hz) noexcept
{
    centreHz = hz;
    updateCoefficients();
}

void RepeatsBandPass::updateCoefficients() noexcept
{
    // The centre is clamped to between 30 Hz and half the sample rate; the default 12 kHz lies
    // inside this range at 44.1 kHz.
    const float hz = std::clamp (centreHz, 30.0f, sampleRate * 0.5f);
    g = tanApprox (juce::MathConstants<float>::pi * hz / sampleRate);
    // h solves the trapezoidal loop, so the high-pass output can be found in one step from the
    // input and the two states.
    h = 1.0f / (1.0f + g * (g + damping));
}

float RepeatsBandPass::process (float x) noexcept
{
    // The high output is formed from the input minus the damped band state and the low state; the
    // band and low states then each advance by 2g times the newer output.
    const float high = (x - (g + damping) * band - low) * h;
    const float bandOut = g * high + band;
    band = 2.0f * g * high + band;
    low = 2.0f * g * bandOut + low;
    // Flush instead of offsetting: the band output must stay exactly silent in silence.
    if (std::abs (band) <= 1.0e-8f)
        band = 0.0f;
    if (std::abs (low) <= 1.0e-8f)
        low = 0.0f;
    return bandOut;
}

//==============================================================================
PingPongLines::PingPongLines (float rate, float initialSeconds)
    : sampleRate (rate), time (initialSeconds), centre (bandPassHz (defaultKnob))
{
    // This constructor is the only place that uses the longer first duck ramp; setSampleRate
    // switches to the normal ramp.
    setRamps (firstDuckRampSeconds);
    for (auto* line : { &leftLine, &rightLine })
    {
        line->prepare (pingPongLongestMemorySeconds, sampleRate);
        line->jumpTo (initialSeconds);
    }
    // The right line starts at the left time times the current offset factor, as process later
    // glides it.
    rightLine.jumpTo (initialSeconds * offset.getCurrentValue());
    for (auto* filter : { &leftBandPass, &rightBandPass })
    {
        filter->setSampleRate (sampleRate);
        filter->setCentre (centre.getCurrentValue());
    }
}

void PingPongLines::setRamps (double duckRampSeconds) noexcept
{
    time.reset (sampleRate, pingPongRampSeconds);
    offset.reset (sampleRate, pingPongRampSeconds);
    feedback.reset (sampleRate, pingPongRampSeconds);
    centre.reset (sampleRate, pingPongRampSeconds);
    level.reset (sampleRate, pingPongRampSeconds);
    duck.setRamp (sampleRate, duckRampSeconds);
    bandPassShare.reset (sampleRate, bandPassSwitchSeconds);
}

void PingPongLines::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    setRamps (pingPongRampSeconds);
    for (auto* filter : { &leftBandPass, &rightBandPass })
    {
        filter->setSampleRate (sampleRate);
        filter->setCentre (centre.getCurrentValue());
    }
    leftLine.prepare (pingPongLongestMemorySeconds, sampleRate);
    rightLine.prepare (pingPongLongestMemorySeconds, sampleRate);
    leftLine.jumpTo (time.getCurrentValue());
    rightLine.jumpTo (time.getCurrentValue() * offset.getCurrentValue());
}

void PingPongLines::ensureScratch (int numSamples)
{
    // All four vectors grow together, so checking leftWet's size is enough.
    if ((int) leftWet.size() < numSamples)
        for (auto* scratch : { &leftWet, &rightWet, &leftSeconds, &rightSeconds })
            scratch->resize ((size_t) numSamples);
}

// Worked values: knob 0 gives 0.1, knob 1 gives 1.99, and knob 0.476 gives 1.0.
float PingPongLines::offsetFactor (float knob) noexcept
{
    // 0.1 to 1.99; equal times at about 0.476.
    return 1.89f * knob + 0.1f;
}

// At knob 0.5 the result is 300 × √(16.67) ≈ 1225 Hz.
float PingPongLines::bandPassHz (float knob) noexcept
{
    // 300 Hz to 5 kHz, exponential, about 1225 Hz in the middle.
    return 300.0f * std::pow (5000.0f / 300.0f, knob);
}

void PingPongLines::setOffsetKnob (float knob) noexcept
{
    duck.moveDipping (offset, offsetFactor (knob), offsetChangeDuck);
}

void PingPongLines::setFeedbackKnob (float knob) noexcept { feedback.setValue (knob); }
void PingPongLines::setBandPassKnob (float knob) noexcept { centre.setValue (bandPassHz (knob)); }
void PingPongLines::setLevelKnob (float knob) noexcept { level.setValue (knob); }
// The 0 or 1 target is approached over bandPassSwitchSeconds, so switching the filter crossfades
// over 10 ms.
void PingPongLines::setBandPassOn (bool shouldFilter) noexcept { bandPassShare.setValue (shouldFilter ? 1.0f : 0.0f); }

void PingPongLines::retime (float newSeconds) noexcept
{
    duck.moveDipping (time, newSeconds, pingPongTimeChangeDuck);
}

void PingPongLines::startAt (float newSeconds) noexcept
{
    time.setValue (newSeconds);
    setRamps (pingPongRampSeconds);
    duck.reset();
    // The feedback fade jumps straight to the current feedback, so the first block does not fade
    // in from an old gain.
    feedbackFade.jumpTo (feedback.getCurrentValue());
    leftLine.jumpTo (newSeconds);
    rightLine.jumpTo (newSeconds * offset.getCurrentValue());
    for (auto* filter : { &leftBandPass, &rightBandPass })
        filter->setCentre (centre.getCurrentValue());
}

void PingPongLines::reset (float newSeconds) noexcept
{
    setOffsetKnob (defaultKnob);
    setFeedbackKnob (defaultKnob);
    setBandPassKnob (defaultKnob);
    setLevelKnob (defaultKnob);
    setBandPassOn (false);
    time.setValue (newSeconds);

    // Both lines are emptied, so nothing is left to ramp, glide or duck.
    setRamps (pingPongRampSeconds);
    // This also clears the dip that setOffsetKnob above may have started.
    duck.reset();
    // 0.5 matches the level that setLevelKnob (defaultKnob) sets.
    repeatsGain.jumpTo (0.5f);
    feedbackFade.jumpTo (feedback.getCurrentValue());
    leftLine.jumpTo (newSeconds);
    rightLine.jumpTo (newSeconds * offset.getCurrentValue());
    for (auto* filter : { &leftBandPass, &rightBandPass })
    {
        filter->setCentre (centre.getCurrentValue());
        filter->reset();
    }
    leftLine.clear();
    rightLine.clear();
}

bool PingPongLines::isGliding() const noexcept
{
    // The lines are compared with the targets they last glided towards, so a glide still under way
    // counts even when every ramp has settled.
    return time.isSmoothing() || offset.isSmoothing() || ! leftLine.hasReached (leftGlideTarget)
        || ! rightLine.hasReached (rightGlideTarget) || duck.isDipping() || feedback.isSmoothing()
        || centre.isSmoothing() || level.isSmoothing() || bandPassShare.isSmoothing();
}

void PingPongLines::process (float* leftSamples, float* rightSamples, int numSamples) noexcept
{
    // Each control takes one step per block here, so a ramp advances at the block rate.
    const float feedbackGain = feedback.getNextValue();
    const float leftTime = time.getNextValue();
    const float offsetNow = offset.getNextValue();
    leftGlideTarget = leftTime;
    rightGlideTarget = offsetNow * leftTime;
    // The lines write each sample's delay time in seconds into the scratch vectors read by the
    // loop below.
    leftLine.glideTowards (leftGlideTarget, leftSeconds.data(), numSamples);
    rightLine.glideTowards (rightGlideTarget, rightSeconds.data(), numSamples);

    // While the centre moves the two sides take successive steps, so the ramp
    // runs at twice the block rate.
    if (centre.isSmoothing())
    {
        leftBandPass.setCentre (centre.getNextValue());
        rightBandPass.setCentre (centre.getNextValue());
    }

    // The loop gain starts at loopPiece.start and rises by loopPiece.step every sample, fading
    // across the block.
    const auto loopPiece = EchoLine::loopGainPiece (feedbackFade, feedbackGain, duck.next(), numSamples);
    float gain = loopPiece.start;
    auto left = leftLine.startBlock();
    auto right = rightLine.startBlock();
    for (int i = 0; i < numSamples; ++i)
    {
        const auto index = (size_t) i;
        const float leftRepeat = left.read (leftSeconds[index]);
        // Both feedback values are taken from the reads before either line is written.
        const float leftFeedback = left.feedback (leftRepeat, gain);
        const float rightRepeat = right.read (rightSeconds[index]);
        const float rightFeedback = right.feedback (rightRepeat, gain);
        gain += loopPiece.step;

        // Crossed: each side's repeat comes back on the other side.
        left.write (leftSamples[i] + rightFeedback);
        right.write (rightSamples[i] + leftFeedback);
        leftWet[index] = leftRepeat;
        rightWet[index] = rightRepeat;
    }
    leftLine.finishBlock (left);
    rightLine.finishBlock (right);

    // The returned factor is whatever make-up colourRepeats has not already applied.
    const float makeUp = colourRepeats (numSamples);
    juce::FloatVectorOperations::multiply (leftWet.data(), makeUp, numSamples);
    juce::FloatVectorOperations::multiply (rightWet.data(), makeUp, numSamples);
    repeatsGain.apply (leftWet.data(), rightWet.data(), numSamples, level.getNextValue());
    juce::FloatVectorOperations::add (leftSamples, leftWet.data(), numSamples);
    juce::FloatVectorOperations::add (rightSamples, rightWet.data(), numSamples);
}

float PingPongLines::colourRepeats (int numSamples) noexcept
{
    const auto share = bandPassShare.nextBlock (numSamples);
    // When the filter is fully off, both filters are reset so that switching on starts from
    // silence rather than stale state.
    if (share.rests() && share.start == 0.0f)
    {
        leftBandPass.reset();
        rightBandPass.reset();
        return pingPongRepeatsMakeUp;
    }
    if (share.rests())
    {
        for (int i = 0; i < numSamples; ++i)
        {
            leftWet[(size_t) i] = leftBandPass.process (leftWet[(size_t) i]);
            rightWet[(size_t) i] = rightBandPass.process (rightWet[(size_t) i]);
        }
        // Fully band-passed repeats receive both make-up factors.
        return pingPongRepeatsMakeUp * pingPongRepeatsMakeUp;
    }

    // Switching: the band-passed repeats (with their own make-up) into the
    // time scratch, which has served this block already, then the crossfade.
    float* leftColoured = leftSeconds.data();
    float* rightColoured = rightSeconds.data();
    for (int i = 0; i < numSamples; ++i)
    {
        leftColoured[i] = leftBandPass.process (leftWet[(size_t) i]) * pingPongRepeatsMakeUp;
        rightColoured[i] = rightBandPass.process (rightWet[(size_t) i]) * pingPongRepeatsMakeUp;
    }
    // During the switch, the plain repeats are faded towards the band-passed ones by the ramp's
    // share.
    SampleRamp::crossfade (leftWet.data(), leftColoured, numSamples, share);
    SampleRamp::crossfade (rightWet.data(), rightColoured, numSamples, share);
    // Returning one factor gives the band-passed part 1.44 and the plain part 1.2, matching the
    // two settled cases.
    return pingPongRepeatsMakeUp;
}

//==============================================================================
ZuPingPongDelayProcessor::ZuPingPongDelayProcessor()
    : DelayEffectShell ({ 1.0f, 0.499f, defaultKnob }, 2)
{
    initialise();
}

void ZuPingPongDelayProcessor::setParameter (int index, float value)
{
    // Parameters that arrive while lines is null are dropped.
    if (lines == nullptr)
        return;

    switch (index)
    {
        // Indices 6 and 7, and any index above 8, are ignored.
        case 0: setTimeKnob (value); break;
        case 1: lines->setOffsetKnob (value); break;
        case 2: lines->setFeedbackKnob (value); break;
        case 3: lines->setBandPassKnob (value); break;
        case 4: lines->setLevelKnob (value); break;
        case 5: setSync (value); break;
        // Any value above zero switches the band-pass on.
        case 8: lines->setBandPassOn (value > 0.0f); break;
        default: break;
    }
}

void ZuPingPongDelayProcessor::processLines (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // Channels 0 and 1 are processed in place as left and right.
    lines->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
