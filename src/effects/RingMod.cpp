#include "effects/RingMod.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ringModDefaultRateKnob = 0.3f; // 39.8 Hz
// Fixed level of the modulated voice against the dry signal.
constexpr float ringModWetLevel = 1.4f;
// A new instance mixes at the exact equal-power centre until its D/W knob arrives.
constexpr float startMixGain = 0.70710678f;
constexpr double shapeRampSeconds = 0.01;
} // namespace

ZuRingModProcessor::ZuRingModProcessor()
{
    initialise();
}

void ZuRingModProcessor::initialise()
{
    startShell (minCarrierHz, maxCarrierHz, ringModDefaultRateKnob);
    setTempo (120.0f);
    carrierShape.setValue (1.0f);
    carrierShape.reset (stageSampleRate, shapeRampSeconds);

    mix.setGainLevel (1.0f);
    mix.setWetGain (startMixGain);
    mix.setLastWetGain (startMixGain);
    // The dry signal fades in from silence over the first blocks.
    mix.setDryTarget (0.0f);
    mix.setRampSampleRate (stageSampleRate);
    mix.setDryTarget (startMixGain);
}

void ZuRingModProcessor::setParameter (int index, float value)
{
    switch (index)
    {
        case 0: phasor.setRateKnob (value); break;
        case 1: carrierShape.setValue (std::exp (std::log (4.0f) * value)); break;
        case 2: mix.setGainKnob (value); break;
        case 3: mix.setMixKnob (value); break;
        case 5: stereoPhases.store (value > 0.0f, std::memory_order_relaxed); break;
        default: break;
    }
}

void ZuRingModProcessor::reset()
{
    carrierShape.setValue (1.0f);
    mix.setGainLevel (1.0f);
    restartUnheard();
    mix.setLastWetGain (startMixGain);
    mix.setMixKnob (0.5f);
    phasor.setRateKnob (ringModDefaultRateKnob);
    stereoPhases.store (false, std::memory_order_relaxed);
}

// Width runs the right carrier half a cycle from the left (the shell's offset).
void ZuRingModProcessor::renderBlock (float* leftSamples, float* rightSamples, const Phases& phases, int numSamples)
{
    const auto gains = mix.nextFade (numSamples);
    if (isFirstBlock())
        carrierShape.jumpToTarget();
    const auto shape = carrierShape.nextBlock (numSamples);
    modulate (leftSamples, phases.left, numSamples, gains, shape);
    modulate (rightSamples, phases.right, numSamples, gains, shape);
}

void ZuRingModProcessor::modulate (float* x, const float* phases, int numSamples, const SpectralMix::Fade& fade,
                                   const SampleRamp::Piece& shape) noexcept
{
    if (fade.rests() && shape.rests())
    {
        const float dry = fade.dry.start;
        const float wetGain = fade.wet.start * ringModWetLevel;
        const float factor = shape.start;
        for (int i = 0; i < numSamples; ++i)
        {
            const float carrier = juce::jlimit (-1.0f, 1.0f, phases[i] * factor);
            x[i] = x[i] * dry + x[i] * carrier * wetGain;
        }
        return;
    }

    // A moving knob: the gains and the carrier's shape glide sample by sample.
    float dry = fade.dry.start, wet = fade.wet.start, factor = shape.start;
    for (int i = 0; i < numSamples; ++i)
    {
        const float carrier = juce::jlimit (-1.0f, 1.0f, phases[i] * factor);
        x[i] = x[i] * dry + x[i] * carrier * (wet * ringModWetLevel);
        dry = fade.dry.after (dry, i);
        wet = fade.wet.after (wet, i);
        factor = shape.after (factor, i);
    }
}

void ZuRingModProcessor::sampleRateChanged()
{
    carrierShape.reset (stageSampleRate, shapeRampSeconds);
}
