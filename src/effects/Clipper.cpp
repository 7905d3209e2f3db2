#include "effects/Clipper.h"
#include "dsp/KnobLaws.h"
#include "effects/EffectScratch.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;

// Samples this close to zero (-40 dB) get no bias, so silence and low noise
// stay silent instead of jumping to a DC offset.
constexpr float biasGateLevel = 0.01f;
} // namespace

FoldBackerCore::FoldBackerCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      scratch (1, EffectScratch::initialSamples),
      mix (sampleRate),
      // Clip level and cutoff both open up from 0 over the first blocks, so a
      // new clipper fades in rather than starting with a click.
      hicut (sampleRate, 0.0f, 18000.0f)
{
    scratch.clear();
    threshold.reset (sampleRate, rampSeconds);
    bias.reset (sampleRate, rampSeconds);
    threshold.setValue (1.0f);
}

void FoldBackerCore::setThreshold (float knob) noexcept { threshold.setValue (0.9f * knob + 0.1f); }

void FoldBackerCore::setBias (float knob) noexcept { bias.setValue (KnobLaws::skewed (knob) * 0.33f); }

void FoldBackerCore::setHicut (float knob) noexcept { hicut.setCutoffTarget (KnobLaws::hicutHz (knob)); }

void FoldBackerCore::setGain (float knob) noexcept
{
    gainLevel.store (KnobLaws::decibelsToGain (16.0 * knob), std::memory_order_relaxed);
}

void FoldBackerCore::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    mix.setSampleRate (sampleRate);
    threshold.reset (sampleRate, rampSeconds);
    bias.reset (sampleRate, rampSeconds);
    hicut.setSampleRate (sampleRate);
}

void FoldBackerCore::growScratch (int numSamples) { EffectScratch::grow (scratch, numSamples); }

void FoldBackerCore::reset() noexcept
{
    gainLevel.store (1.0f, std::memory_order_relaxed);
    setFold (false);
    setBiasInverted (false);
    mix.resetToWet();
    threshold.setValue (1.0f);
    bias.setValue (0.0f);
    hicut.setCutoffTarget (18000.0f);
}

void FoldBackerCore::processPair (FoldBackerCore& left, FoldBackerCore& right, float* leftSamples,
                                  float* rightSamples, int numSamples) noexcept
{
    float* leftWet = left.shape (leftSamples, numSamples);
    float* rightWet = right.shape (rightSamples, numSamples);
    RampedLowpass::processPair (left.hicut, right.hicut, leftWet, rightWet, numSamples);
    left.mix.blend (leftSamples, leftWet, numSamples, left.gainLevel.load (std::memory_order_relaxed));
    right.mix.blend (rightSamples, rightWet, numSamples, right.gainLevel.load (std::memory_order_relaxed));
}

float* FoldBackerCore::shape (const float* x, int numSamples) noexcept
{
    const float t = threshold.getNextValue();
    const float b = bias.getNextValue();
    float* wet = scratch.getWritePointer (0);

    if (b != 0.0f)
    {
        const float offset = b * biasSign.load (std::memory_order_relaxed);
        for (int i = 0; i < numSamples; ++i)
            wet[i] = std::abs (x[i]) > biasGateLevel ? x[i] + offset : 0.0f;
    }
    else
    {
        juce::FloatVectorOperations::copy (wet, x, numSamples);
    }

    if (fold.load (std::memory_order_relaxed))
    {
        // Reflect at +-t, as often as it takes: a triangle wave of period 4t
        // in the input, which never leaves +-t.
        const float period = 4.0f * t;
        const float twiceT = 2.0f * t;
        for (int i = 0; i < numSamples; ++i)
        {
            const float w = wet[i];
            if (w > t || w < -t)
                wet[i] = std::abs (std::abs (std::fmod (w - t, period)) - twiceT) - t;
        }
    }
    else
    {
        juce::FloatVectorOperations::clip (wet, wet, -t, t, numSamples);
    }
    return wet;
}

void ZuFoldBackerProcessor::setParameter (int index, float value)
{
    forEachCore ([index, value] (FoldBackerCore& core)
    {
        switch (index)
        {
            case 0: core.setThreshold (value); break;
            case 1: core.setBias (value); break;
            case 2: core.setHicut (value); break;
            case 3: core.setGain (value); break;
            case 4: core.setMix (value); break;
            case 5: core.setFold (value > 0.0f); break;
            case 6: core.setBiasInverted (value > 0.0f); break;
            default: break;
        }
    });
}

void ZuFoldBackerProcessor::reset()
{
    forEachCore ([] (FoldBackerCore& core) { core.reset(); });
}
