/*
 * Runs the Delay effect. Each channel steps its ramps once per block, fills in its read times, and
 * runs the echo line into the wet scratch. It then checks whether the repeats rise above a silence
 * threshold. Audible repeats pass the high-cut (when its knob is above 0) and are mixed onto the
 * dry samples. Otherwise the dry block stays as it came, while the ramps are still stepped to keep
 * their pace. processPair does the same for both sides, pairing the line and filter loops where it
 * can, and the processor routes parameter indices to the time setting or to both channels.
 */
#include "effects/Delay.h"
#include "dsp/FastSqrt.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double controlRampSeconds = 0.0004; // feedback, level, pan and cutoff

// A time change dips the loop gain to 0.83, and the FB knob is mapped through fastSqrt.
constexpr DelayChannelVoicing delayVoicing {
    5.0f, // 4 s of delay plus room for the glide
    // Ramps, all stepped once per block. The time ramp is short because the
    // per-sample glide does the real smoothing.
    0.0001,
    controlRampSeconds,
    0.0006,
    0.83f,
    1.2f, // the repeats sit a little above the input at full level
    fastSqrt,
};

// Below this the line counts as empty and the input passes bit for bit.
constexpr float silenceThreshold = 1.0e-7f;

constexpr float defaultTimeKnob = 0.5f;
} // namespace

// The base constructor runs only DelayChannelCore::setSampleRate, so the hicut gets its rate and
// the cutoff its ramp here.
SimpleDelayChannel::SimpleDelayChannel (bool isLeftChannel, float rate, float initialSeconds)
    : DelayChannelCore (delayVoicing, isLeftChannel, rate, initialSeconds)
{
    hicut.setCutoff (cutoff.getCurrentValue());
    hicut.setSampleRate (rate);
    cutoff.reset (rate, controlRampSeconds);
}

void SimpleDelayChannel::setSampleRate (float newSampleRate)
{
    DelayChannelCore::setSampleRate (newSampleRate);
    hicut.setSampleRate (sampleRate);
    cutoff.reset (sampleRate, controlRampSeconds);
}

void SimpleDelayChannel::startHicutAtTarget() noexcept
{
    cutoff.reset (sampleRate, controlRampSeconds);
    hicut.setCutoff (cutoff.getCurrentValue());
}

// Worked: knob 0.25 gives 20^0.75 ≈ 9.46 and (9.46 - 1) / 19 ≈ 0.445, so 18000 - 17700 × 0.555 ≈
// 8180 Hz.
float SimpleDelayChannel::hicutHz (float knob) noexcept
{
    // 18 kHz at 0 (where the filter is off), about 3.5 kHz at 0.5, 300 Hz at 1:
    // most of the travel is spent where the cut is clearly heard.
    return 18000.0f - 17700.0f * (1.0f - (std::pow (20.0f, 1.0f - knob) - 1.0f) / 19.0f);
}

// At knob 0 the filter is bypassed, and the cutoff target is set to 18 kHz.
void SimpleDelayChannel::setHicutKnob (float knob) noexcept
{
    hicutOn.store (knob > 0.0f, std::memory_order_relaxed);
    cutoff.setValue (hicutHz (knob));
}

void SimpleDelayChannel::startAt (float newSeconds) noexcept
{
    DelayChannelCore::startAt (newSeconds);
    startHicutAtTarget();
}

// The knob goes to 0 first so that the snap in startHicutAtTarget lands on 18 kHz. The base reset
// calls only the core's startAt, so the hicut is snapped here.
void SimpleDelayChannel::reset (float newSeconds) noexcept
{
    setHicutKnob (0.0f);
    DelayChannelCore::reset (newSeconds);
    startHicutAtTarget();
    hicut.reset();
}

bool SimpleDelayChannel::isGliding() const noexcept
{
    return isGlidingTowards (time.getTargetValue()) || cutoff.isSmoothing();
}

void SimpleDelayChannel::process (float* samples, int numSamples) noexcept
{
    // When no repeat is heard, the samples come back untouched, because the line only reads them.
    if (! renderRepeats (samples, numSamples))
        return;
    if (startHicut())
        hicut.processLowpass (wet.data(), numSamples);
    mixRepeats (samples, numSamples);
}

void SimpleDelayChannel::processPair (SimpleDelayChannel& left, SimpleDelayChannel& right, float* leftSamples,
                                      float* rightSamples, int numSamples) noexcept
{
    const auto leftLoopGain = left.startRepeats (numSamples);
    const auto rightLoopGain = right.startRepeats (numSamples);
    EchoLine::runPair (left.line, right.line, leftSamples, rightSamples, left.wet.data(), right.wet.data(),
                       left.seconds.data(), right.seconds.data(), leftLoopGain, rightLoopGain, numSamples);
    const bool leftHeard = left.repeatsHeard (numSamples);
    const bool rightHeard = right.repeatsHeard (numSamples);
    // The short-circuit matters here: a silent side has already had its cutoff handled in
    // repeatsHeard, so startHicut must not step it again.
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
    const auto loopGain = startRepeats (numSamples);
    line.run (samples, wet.data(), seconds.data(), loopGain, numSamples);
    return repeatsHeard (numSamples);
}

SampleRamp::Piece SimpleDelayChannel::startRepeats (int numSamples) noexcept
{
    const auto loopGain = nextLoopGain (numSamples);
    line.glideTowards (time.getNextValue(), seconds.data(), numSamples);
    return loopGain;
}

bool SimpleDelayChannel::repeatsHeard (int numSamples) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (wet.data(), numSamples);
    // The larger of the block's negative and positive peaks decides, so a peak of 5e-8 counts as
    // silent.
    if (std::max (-range.getStart(), range.getEnd()) > silenceThreshold)
        return true;

    // Nothing to hear: skip the filter and gain work, but let the ramps
    // move on so the first repeat after silence starts where they are.
    if (cutoff.isSmoothing())
        hicut.setCutoff (cutoff.getNextValue());
    // Level and pan are each stepped once, as mixRepeats would step them, and repeatsGain jumps to
    // their product so the next heard block starts without a fade.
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
    // While the hicut is off, its state is cleared so that it restarts from zero when turned on.
    hicut.reset();
    return false;
}

//==============================================================================
ZuSimpleDelayProcessor::ZuSimpleDelayProcessor()
    : DelayEffectShell ({ 4.0f, defaultTimeKnob, defaultTimeKnob }, 1)
{
    initialise();
}

void ZuSimpleDelayProcessor::setParameter (int index, float value)
{
    // Parameters sent before initialise has built the lines are dropped.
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
    // A buffer with two or more channels runs as a pair on channels 0 and 1; a mono block runs
    // only the left channel.
    if (buffer.getNumChannels() > 1)
        SimpleDelayChannel::processPair (lines->left, lines->right, buffer.getWritePointer (0),
                                         buffer.getWritePointer (1), numSamples);
    else
        lines->left.process (buffer.getWritePointer (0), numSamples);
}
