#include "effects/EnvDelay.h"
#include "dsp/FastSqrt.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float longestMemorySeconds = 5.0f;
constexpr int initialScratchSamples = 4096;
constexpr double rampSeconds = 0.0004; // every control, stepped once per block

// However loud the input, the modulated time stays within these.
constexpr float shortestSeconds = 0.03f;
constexpr float longestSeconds = 0.99f;

constexpr float timeChangeDuck = 0.77f;
constexpr float repeatsMakeUp = 1.2f;
constexpr float defaultTimeKnob = 0.5f;
} // namespace

EnvDelayChannel::EnvDelayChannel (bool isLeftChannel, float rate, float initialSeconds)
    : isLeft (isLeftChannel), sampleRate (rate), time (initialSeconds)
{
    setSampleRate (rate);
    ensureScratch (initialScratchSamples);
}

void EnvDelayChannel::setRamps() noexcept
{
    time.reset (sampleRate, rampSeconds);
    feedback.reset (sampleRate, rampSeconds);
    duck.setRamp (sampleRate, rampSeconds);
    level.reset (sampleRate, rampSeconds);
    panGain.reset (sampleRate, rampSeconds);
}

void EnvDelayChannel::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    setRamps();
    line.prepare (longestMemorySeconds, sampleRate);
    line.jumpTo (time.getTargetValue());
}

void EnvDelayChannel::ensureScratch (int numSamples)
{
    if ((int) wet.size() < numSamples)
    {
        wet.resize ((size_t) numSamples);
        seconds.resize ((size_t) numSamples);
    }
}

// The true root here, not the bit-level one: this delay was voiced with it.
void EnvDelayChannel::setFeedbackKnob (float knob) noexcept { feedback.setValue (std::sqrt (knob)); }
void EnvDelayChannel::setPanKnob (float knob) noexcept { panGain.setValue (fastSqrt (isLeft ? 1.0f - knob : knob)); }
void EnvDelayChannel::setLevelKnob (float knob) noexcept { level.setValue (knob); }

// The repeats dip only while the time really moves: a knob sent again
// with its value (a restore, a host's refresh) changes nothing.
void EnvDelayChannel::retime (float newSeconds) noexcept
{
    if (newSeconds == time.getTargetValue())
        return;
    time.setValue (newSeconds);
    duck.request (timeChangeDuck);
}

void EnvDelayChannel::startAt (float newSeconds) noexcept
{
    time.setValue (newSeconds);
    setRamps();
    duck.reset();
    line.jumpTo (newSeconds);
    repeatsGain.jumpTo (level.getCurrentValue() * panGain.getCurrentValue());
}

void EnvDelayChannel::reset (float newSeconds) noexcept
{
    setFeedbackKnob (0.5f);
    setPanKnob (0.5f);
    setLevelKnob (0.5f);
    time.setValue (newSeconds);

    // The line is emptied, so nothing is left to ramp or glide from.
    setRamps();
    duck.reset();
    line.jumpTo (newSeconds);
    repeatsGain.jumpTo (level.getCurrentValue() * panGain.getCurrentValue());
    line.clear();
}

bool EnvDelayChannel::isGliding() const noexcept
{
    return time.isSmoothing() || ! line.hasReached (glideTarget) || duck.isDipping()
        || feedback.isSmoothing() || level.isSmoothing() || panGain.isSmoothing();
}

void EnvDelayChannel::process (float* samples, int numSamples, float timeOffsetSeconds) noexcept
{
    const float feedbackGain = feedback.getNextValue();
    const float modulatedSeconds = std::clamp (time.getNextValue() + timeOffsetSeconds, shortestSeconds, longestSeconds);
    line.glideTowards (modulatedSeconds, seconds.data(), numSamples);
    glideTarget = modulatedSeconds;

    const float loopGain = EchoLine::limitLoopGain (feedbackGain * duck.next());
    line.run (samples, wet.data(), seconds.data(), loopGain, numSamples);

    juce::FloatVectorOperations::multiply (wet.data(), repeatsMakeUp, numSamples);
    repeatsGain.apply (wet.data(), nullptr, numSamples, level.getNextValue() * panGain.getNextValue());
    juce::FloatVectorOperations::add (samples, wet.data(), numSamples);
}

//==============================================================================
ZuEnvDelayProcessor::ZuEnvDelayProcessor()
{
    initialise();
}

float ZuEnvDelayProcessor::envelopeAmountForKnob (float knob) noexcept
{
    // Exponential, so small settings give a subtle wobble and the top end a
    // strong stretch: 0 at 0, 1 (a second per unit of RMS) at 1.
    return (std::pow (20.0f, knob) - 1.0f) / 19.0f;
}

void ZuEnvDelayProcessor::initialise()
{
    stageSampleRate = rateOrDefault();
    const float startSeconds = timeSetting.seconds();
    left = std::make_unique<EnvDelayChannel> (true, stageSampleRate, startSeconds);
    right = std::make_unique<EnvDelayChannel> (false, stageSampleRate, startSeconds);
    scratchSize = initialScratchSamples;
}

void ZuEnvDelayProcessor::growScratch (int numSamples)
{
    if (numSamples > scratchSize)
    {
        scratchSize = (numSamples + 3) & ~3;
        left->ensureScratch (scratchSize);
        right->ensureScratch (scratchSize);
    }
}

void ZuEnvDelayProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
    {
        stageSampleRate = (float) sampleRate;
        left->setSampleRate (stageSampleRate);
        right->setSampleRate (stageSampleRate);
    }
    // A session loads its time before the audio starts: begin there rather
    // than gliding from the time held before.
    timeSetting.takeChange();
    left->startAt (timeSetting.seconds());
    right->startAt (timeSetting.seconds());
    growScratch (maximumBlockSize);
    stageBlockSize = maximumBlockSize;
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
}

void ZuEnvDelayProcessor::setParameter (int index, float value)
{
    if (left == nullptr)
        return;

    switch (index)
    {
        case 0: timeSetting.setKnob (value); break;
        case 1: envelopeAmount.store (envelopeAmountForKnob (value), std::memory_order_relaxed); break;
        case 2: left->setFeedbackKnob (value); right->setFeedbackKnob (value); break;
        case 3: left->setPanKnob (value); right->setPanKnob (value); break;
        case 4: left->setLevelKnob (value); right->setLevelKnob (value); break;
        case 5: timeSetting.setSync (value > 0.0f); break;
        case 6: envelopeSign.store (value > 0.0f ? -1.0f : 1.0f, std::memory_order_relaxed); break;
        default: break;
    }
}

void ZuEnvDelayProcessor::reset()
{
    if (left == nullptr)
        return;

    timeSetting.resetTo (defaultTimeKnob);
    envelopeAmount.store (0.0f, std::memory_order_relaxed);
    envelopeSign.store (1.0f, std::memory_order_relaxed);
    const float defaultSeconds = timeSetting.seconds();
    left->reset (defaultSeconds);
    right->reset (defaultSeconds);
}

void ZuEnvDelayProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    const int numChannels = std::min (2, buffer.getNumChannels());
    if (left == nullptr || numSamples <= 0 || numChannels < 1)
        return;

    const float bpm = hostTempoBpm (getPlayHead());
    if (bpm > 0.0f && bpm != getTempo())
    {
        setTempo (bpm);
        timeSetting.setTempo (bpm);
    }

    growScratch (numSamples);
    stageBlockSize = numSamples;

    if (timeSetting.takeChange())
    {
        const float newSeconds = timeSetting.seconds();
        left->retime (newSeconds);
        right->retime (newSeconds);
    }

    // One envelope for both sides, from the louder one, so the echoes of a
    // stereo source stretch together.
    float envelope = 0.0f;
    for (int channel = 0; channel < numChannels; ++channel)
        envelope = std::max (envelope, buffer.getRMSLevel (channel, 0, numSamples));
    const float timeOffset = envelope * envelopeAmount.load (std::memory_order_relaxed)
                             * envelopeSign.load (std::memory_order_relaxed);

    left->process (buffer.getWritePointer (0), numSamples, timeOffset);
    if (numChannels > 1)
        right->process (buffer.getWritePointer (1), numSamples, timeOffset);
}
