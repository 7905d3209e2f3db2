#include "effects/Delay.h"
#include "dsp/FastSqrt.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float longestMemorySeconds = 5.0f; // 4 s of delay plus room for the glide

// Ramp lengths, all stepped once per block. The time ramp is short because
// the per-sample glide does the real smoothing.
constexpr double timeRampSeconds = 0.0001;
constexpr double controlRampSeconds = 0.0004;
constexpr double duckRampSeconds = 0.0006;

// Feedback dip while the delay time moves.
constexpr float timeChangeDuck = 0.83f;

// The repeats sit a little above the input at full level.
constexpr float repeatsMakeUp = 1.2f;

// Below this the line counts as empty and the input passes bit for bit.
constexpr float silenceThreshold = 1.0e-7f;

constexpr float defaultTimeKnob = 0.5f;
} // namespace

SimpleDelayChannel::SimpleDelayChannel (bool isLeftChannel, float rate, float initialSeconds)
    : isLeft (isLeftChannel), sampleRate (rate), time (initialSeconds)
{
    hicut.setCutoff (cutoff.getCurrentValue());
    setSampleRate (rate);
}

void SimpleDelayChannel::setRamps() noexcept
{
    time.reset (sampleRate, timeRampSeconds);
    feedback.reset (sampleRate, controlRampSeconds);
    duck.setRamp (sampleRate, duckRampSeconds);
    level.reset (sampleRate, controlRampSeconds);
    panGain.reset (sampleRate, controlRampSeconds);
    cutoff.reset (sampleRate, controlRampSeconds);
}

void SimpleDelayChannel::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    hicut.setSampleRate (sampleRate);
    setRamps();
    line.prepare (longestMemorySeconds, sampleRate);
    line.jumpTo (time.getTargetValue());
}

void SimpleDelayChannel::ensureScratch (int numSamples)
{
    if ((int) wet.size() < numSamples)
    {
        wet.resize ((size_t) numSamples);
        seconds.resize ((size_t) numSamples);
    }
}

float SimpleDelayChannel::hicutHz (float knob) noexcept
{
    // 18 kHz at 0 (where the filter is off), about 3.5 kHz at 0.5, 300 Hz at 1:
    // most of the travel is spent where the cut is clearly heard.
    return 18000.0f - 17700.0f * (1.0f - (std::pow (20.0f, 1.0f - knob) - 1.0f) / 19.0f);
}

void SimpleDelayChannel::setFeedbackKnob (float knob) noexcept { feedback.setValue (fastSqrt (knob)); }

void SimpleDelayChannel::setHicutKnob (float knob) noexcept
{
    hicutOn.store (knob > 0.0f, std::memory_order_relaxed);
    cutoff.setValue (hicutHz (knob));
}

void SimpleDelayChannel::setPanKnob (float knob) noexcept { panGain.setValue (fastSqrt (isLeft ? 1.0f - knob : knob)); }
void SimpleDelayChannel::setLevelKnob (float knob) noexcept { level.setValue (knob); }

// The repeats dip only while the time really moves: a knob sent again
// with its value (a restore, a host's refresh) changes nothing.
void SimpleDelayChannel::retime (float newSeconds) noexcept
{
    if (newSeconds == time.getTargetValue())
        return;
    time.setValue (newSeconds);
    duck.request (timeChangeDuck);
}

void SimpleDelayChannel::startAt (float newSeconds) noexcept
{
    time.setValue (newSeconds);
    setRamps();
    duck.reset();
    line.jumpTo (newSeconds);
    hicut.setCutoff (cutoff.getCurrentValue());
    repeatsGain.jumpTo (level.getCurrentValue() * panGain.getCurrentValue());
}

void SimpleDelayChannel::reset (float newSeconds) noexcept
{
    setFeedbackKnob (0.5f);
    setHicutKnob (0.0f);
    setPanKnob (0.5f);
    setLevelKnob (0.5f);

    // The line is emptied, so nothing is left to ramp or glide from: start
    // the next block at the defaults.
    startAt (newSeconds);
    line.clear();
    hicut.reset();
}

bool SimpleDelayChannel::isGliding() const noexcept
{
    return time.isSmoothing() || ! line.hasReached (time.getTargetValue()) || duck.isDipping()
        || feedback.isSmoothing() || level.isSmoothing() || panGain.isSmoothing() || cutoff.isSmoothing();
}

void SimpleDelayChannel::process (float* samples, int numSamples) noexcept
{
    if (! renderRepeats (samples, numSamples))
        return;
    if (startHicut())
        hicut.processLowpass (wet.data(), numSamples);
    mixRepeats (samples, numSamples);
}

void SimpleDelayChannel::processPair (SimpleDelayChannel& left, SimpleDelayChannel& right, float* leftSamples,
                                      float* rightSamples, int numSamples) noexcept
{
    const float leftLoopGain = left.startRepeats (numSamples);
    const float rightLoopGain = right.startRepeats (numSamples);
    EchoLine::runPair (left.line, right.line, leftSamples, rightSamples, left.wet.data(), right.wet.data(),
                       left.seconds.data(), right.seconds.data(), leftLoopGain, rightLoopGain, numSamples);
    const bool leftHeard = left.repeatsHeard (numSamples);
    const bool rightHeard = right.repeatsHeard (numSamples);
    const bool leftFiltered = leftHeard && left.startHicut();
    const bool rightFiltered = rightHeard && right.startHicut();
    if (leftFiltered && rightFiltered)
    {
        OnePoleTpt::processLowpassPair (left.hicut, right.hicut, left.wet.data(), right.wet.data(), numSamples);
    }
    else
    {
        if (leftFiltered)
            left.hicut.processLowpass (left.wet.data(), numSamples);
        if (rightFiltered)
            right.hicut.processLowpass (right.wet.data(), numSamples);
    }
    if (leftHeard)
        left.mixRepeats (leftSamples, numSamples);
    if (rightHeard)
        right.mixRepeats (rightSamples, numSamples);
}

bool SimpleDelayChannel::renderRepeats (float* samples, int numSamples) noexcept
{
    const float loopGain = startRepeats (numSamples);
    line.run (samples, wet.data(), seconds.data(), loopGain, numSamples);
    return repeatsHeard (numSamples);
}

float SimpleDelayChannel::startRepeats (int numSamples) noexcept
{
    const float loopGain = EchoLine::limitLoopGain (feedback.getNextValue() * duck.next());
    line.glideTowards (time.getNextValue(), seconds.data(), numSamples);
    return loopGain;
}

bool SimpleDelayChannel::repeatsHeard (int numSamples) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (wet.data(), numSamples);
    if (std::max (-range.getStart(), range.getEnd()) > silenceThreshold)
        return true;

    // Nothing to hear: skip the filter and gain work, but let the ramps
    // move on so the first repeat after silence starts where they are.
    if (cutoff.isSmoothing())
        hicut.setCutoff (cutoff.getNextValue());
    if (level.isSmoothing() || panGain.isSmoothing())
        repeatsGain.jumpTo (level.getNextValue() * panGain.getNextValue());
    hicut.reset();
    return false;
}

bool SimpleDelayChannel::startHicut() noexcept
{
    if (hicutOn.load (std::memory_order_relaxed))
    {
        hicut.setCutoff (cutoff.getNextValue());
        return true;
    }
    hicut.reset();
    return false;
}

void SimpleDelayChannel::mixRepeats (float* samples, int numSamples) noexcept
{
    juce::FloatVectorOperations::multiply (wet.data(), repeatsMakeUp, numSamples);
    repeatsGain.apply (wet.data(), nullptr, numSamples, level.getNextValue() * panGain.getNextValue());
    juce::FloatVectorOperations::add (samples, wet.data(), numSamples);
}

//==============================================================================
ZuSimpleDelayProcessor::ZuSimpleDelayProcessor()
    : DelayEffectShell ({ 4.0f, defaultTimeKnob, defaultTimeKnob }, 1)
{
    initialise();
}

void ZuSimpleDelayProcessor::setParameter (int index, float value)
{
    if (lines == nullptr)
        return;

    switch (index)
    {
        case 0: setTimeKnob (value); break;
        case 1: lines->forBoth ([value] (SimpleDelayChannel& c) { c.setFeedbackKnob (value); }); break;
        case 2: lines->forBoth ([value] (SimpleDelayChannel& c) { c.setHicutKnob (value); }); break;
        case 3: lines->forBoth ([value] (SimpleDelayChannel& c) { c.setPanKnob (value); }); break;
        case 4: lines->forBoth ([value] (SimpleDelayChannel& c) { c.setLevelKnob (value); }); break;
        case 5: setSync (value); break;
        default: break;
    }
}

void ZuSimpleDelayProcessor::processLines (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (buffer.getNumChannels() > 1)
        SimpleDelayChannel::processPair (lines->left, lines->right, buffer.getWritePointer (0),
                                         buffer.getWritePointer (1), numSamples);
    else
        lines->left.process (buffer.getWritePointer (0), numSamples);
}
