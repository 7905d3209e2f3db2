#include "effects/RingMod.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int ringModInitialScratchSize = 4096;
constexpr float ringModDefaultRateKnob = 0.3f; // 39.8 Hz
// Fixed level of the modulated voice against the dry signal.
constexpr float ringModWetLevel = 1.4f;
// A new instance mixes at the exact equal-power centre until its D/W knob arrives.
constexpr float startMixGain = 0.70710678f;
} // namespace

ZuRingModProcessor::ZuRingModProcessor()
{
    initialise();
}

void ZuRingModProcessor::initialise()
{
    stageSampleRate = rateOrDefault();
    setTempo (120.0f);
    stageBlockSize = 0;

    carrierShape.store (1.0f, std::memory_order_relaxed);
    stereoCarrier.store (false, std::memory_order_relaxed);

    mix.setGainLevel (1.0f);
    mix.setWetGain (startMixGain);
    mix.setLastWetGain (startMixGain);
    // The dry signal fades in from silence over the first blocks.
    mix.setDryTarget (0.0f);
    mix.setRampSampleRate (stageSampleRate);
    mix.setDryTarget (startMixGain);

    carrierPhase.setRange (minCarrierHz, maxCarrierHz);
    carrierPhase.setRateKnob (ringModDefaultRateKnob);
    carrierPhase.setSampleRate (stageSampleRate);

    growScratch (ringModInitialScratchSize);
}

void ZuRingModProcessor::growScratch (int numSamples)
{
    const size_t size = (size_t) std::max (numSamples, 1);
    if (size > leftPhases.size())
    {
        leftPhases.resize (size);
        rightPhases.resize (size);
    }
}

void ZuRingModProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
    {
        stageSampleRate = (float) sampleRate;
        mix.setRampSampleRate (stageSampleRate);
        carrierPhase.setSampleRate (stageSampleRate);
    }
    if (maximumBlockSize != stageBlockSize)
    {
        growScratch (maximumBlockSize);
        stageBlockSize = maximumBlockSize;
    }
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
}

void ZuRingModProcessor::setParameter (int index, float value)
{
    switch (index)
    {
        case 0: carrierPhase.setRateKnob (value); break;
        case 1: carrierShape.store (std::exp (std::log (4.0f) * value), std::memory_order_relaxed); break;
        case 2: mix.setGainKnob (value); break;
        case 3: mix.setMixKnob (value); break;
        case 5: stereoCarrier.store (value > 0.0f, std::memory_order_relaxed); break;
        default: break;
    }
}

void ZuRingModProcessor::reset()
{
    carrierShape.store (1.0f, std::memory_order_relaxed);
    mix.setGainLevel (1.0f);
    mix.setLastWetGain (startMixGain);
    mix.setMixKnob (0.5f);
    carrierPhase.setRateKnob (ringModDefaultRateKnob);
    stereoCarrier.store (false, std::memory_order_relaxed);
}

void ZuRingModProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    // A block larger than any announced: the one place this effect may allocate.
    if (numSamples != stageBlockSize)
    {
        growScratch (numSamples);
        stageBlockSize = numSamples;
    }

    const float* left = leftPhases.data();
    const float* right = left;
    if (stereoCarrier.load (std::memory_order_relaxed))
    {
        carrierPhase.fillStereo (leftPhases.data(), rightPhases.data(), numSamples);
        right = rightPhases.data();
    }
    else
    {
        carrierPhase.fillMono (leftPhases.data(), numSamples);
    }

    const auto gains = mix.nextBlock (numSamples);
    modulate (buffer.getWritePointer (0), left, numSamples, gains);
    modulate (buffer.getWritePointer (1), right, numSamples, gains);
}

void ZuRingModProcessor::modulate (float* x, const float* phases, int numSamples,
                                   const SpectralMix::BlockGains& gains) const noexcept
{
    const float shape = carrierShape.load (std::memory_order_relaxed);
    const float dry = gains.dry;
    float wetGain = gains.wetStart * ringModWetLevel;
    const float wetStep = gains.wetStep * ringModWetLevel;

    for (int i = 0; i < numSamples; ++i)
    {
        const float carrier = juce::jlimit (-1.0f, 1.0f, phases[i] * shape);
        x[i] = x[i] * dry + x[i] * carrier * wetGain;
        wetGain += wetStep;
    }
}
