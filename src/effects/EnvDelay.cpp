#include "effects/EnvDelay.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double envDelayRampSeconds = 0.0004; // every control, stepped once per block

constexpr DelayChannelVoicing envDelayVoicing {
    5.0f,
    envDelayRampSeconds,
    envDelayRampSeconds,
    envDelayRampSeconds,
    0.77f,
    1.2f,
    // The true root here, not the bit-level one: this delay was voiced with it.
    [] (float knob) noexcept { return std::sqrt (knob); },
};

// However loud the input, the modulated time stays within these.
constexpr float shortestSeconds = 0.03f;
constexpr float longestSeconds = 0.99f;

constexpr float envDelayDefaultTimeKnob = 0.5f;
} // namespace

EnvDelayChannel::EnvDelayChannel (bool isLeftChannel, float rate, float initialSeconds)
    : DelayChannelCore (envDelayVoicing, isLeftChannel, rate, initialSeconds)
{
}

bool EnvDelayChannel::isGliding() const noexcept { return isGlidingTowards (glideTarget); }

void EnvDelayChannel::process (float* samples, int numSamples, float timeOffsetSeconds) noexcept
{
    const auto loopGain = nextLoopGain (numSamples);
    const float modulatedSeconds = std::clamp (time.getNextValue() + timeOffsetSeconds, shortestSeconds, longestSeconds);
    line.glideTowards (modulatedSeconds, seconds.data(), numSamples);
    glideTarget = modulatedSeconds;

    line.run (samples, wet.data(), seconds.data(), loopGain, numSamples);
    mixRepeats (samples, numSamples);
}

//==============================================================================
ZuEnvDelayProcessor::ZuEnvDelayProcessor()
    : DelayEffectShell ({ 1.0f, 0.499f, envDelayDefaultTimeKnob }, 1)
{
    initialise();
}

float ZuEnvDelayProcessor::envelopeAmountForKnob (float knob) noexcept
{
    // Exponential, so small settings give a subtle wobble and the top end a
    // strong stretch: 0 at 0, 1 (a second per unit of RMS) at 1.
    return (std::pow (20.0f, knob) - 1.0f) / 19.0f;
}

void ZuEnvDelayProcessor::setParameter (int index, float value)
{
    if (lines == nullptr)
        return;

    switch (index)
    {
        case 0: setTimeKnob (value); break;
        case 1: envelopeAmount.store (envelopeAmountForKnob (value), std::memory_order_relaxed); break;
        case 2: lines->forBoth ([value] (EnvDelayChannel& c) { c.setFeedbackKnob (value); }); break;
        case 3: lines->forBoth ([value] (EnvDelayChannel& c) { c.setPanKnob (value); }); break;
        case 4: lines->forBoth ([value] (EnvDelayChannel& c) { c.setLevelKnob (value); }); break;
        case 5: setSync (value); break;
        case 6: envelopeSign.store (value > 0.0f ? -1.0f : 1.0f, std::memory_order_relaxed); break;
        default: break;
    }
}

void ZuEnvDelayProcessor::resetOwnControls() noexcept
{
    envelopeAmount.store (0.0f, std::memory_order_relaxed);
    envelopeSign.store (1.0f, std::memory_order_relaxed);
}

void ZuEnvDelayProcessor::processLines (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    const int numChannels = std::min (2, buffer.getNumChannels());

    // One envelope for both sides, from the louder one, so the echoes of a
    // stereo source stretch together.
    float envelope = 0.0f;
    for (int channel = 0; channel < numChannels; ++channel)
        envelope = std::max (envelope, buffer.getRMSLevel (channel, 0, numSamples));
    const float timeOffset = envelope * envelopeAmount.load (std::memory_order_relaxed)
                             * envelopeSign.load (std::memory_order_relaxed);

    lines->left.process (buffer.getWritePointer (0), numSamples, timeOffset);
    if (numChannels > 1)
        lines->right.process (buffer.getWritePointer (1), numSamples, timeOffset);
}
