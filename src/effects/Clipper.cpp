#include "effects/Clipper.h"
#include "dsp/KnobLaws.h"
#include "effects/EffectScratch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;

// Samples this close to zero (-40 dB) get no bias, so silence and low noise
// stay silent instead of jumping to a DC offset.
constexpr float biasGateLevel = 0.01f;
// Eight times: with the anti-aliased shaper, enough for clipping and nearly
// enough for folding a full-scale treble tone at the lowest threshold.
constexpr int oversamplingOctaves = 3;
// Low enough to leave the bass as it was.
constexpr float dcCornerHz = 5.0f;

// Bias gate, bias and clip or fold as one curve of the input, so the
// anti-aliasing sees the gate's steps as well as the shaper's corners.
struct ClipCurve
{
    double threshold, offset;
    bool fold;

    double shape (double w) const noexcept
    {
        if (! fold)
            return std::min (std::max (w, -threshold), threshold);
        // Reflect at +-t, as often as it takes: a triangle wave of period 4t
        // in the input, which never leaves +-t.
        if (w > threshold || w < -threshold)
            return std::abs (std::abs (std::fmod (w - threshold, 4.0 * threshold)) - 2.0 * threshold) - threshold;
        return w;
    }

    // The integral of shape from 0.
    double shapeIntegral (double w) const noexcept
    {
        const double t = threshold;
        if (! fold)
        {
            const double a = std::abs (w);
            return a <= t ? 0.5 * w * w : t * a - 0.5 * t * t;
        }
        // One period of the triangle from its trough at w = -t.
        const double period = 4.0 * t;
        const double u = (w + t) - period * std::floor ((w + t) / period);
        const double fromTrough = u <= 2.0 * t ? 0.5 * u * u - t * u : -0.5 * u * u + 3.0 * t * u - 4.0 * t * t;
        return fromTrough + 0.5 * t * t;
    }

    double value (double x) const noexcept
    {
        if (offset == 0.0)
            return shape (x);
        return std::abs (x) > (double) biasGateLevel ? shape (x + offset) : 0.0;
    }

    double integral (double x) const noexcept
    {
        if (offset == 0.0)
            return shapeIntegral (x);
        const double gate = (double) biasGateLevel;
        if (x > gate)
            return shapeIntegral (x + offset) - shapeIntegral (gate + offset);
        if (x < -gate)
            return shapeIntegral (x + offset) - shapeIntegral (-gate + offset);
        return 0.0;
    }
};
} // namespace

FoldBackerCore::FoldBackerCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      scratch (1, EffectScratch::initialSamples),
      mix (sampleRate),
      // Clip level and cutoff both open up from 0 over the first blocks, so a
      // new clipper fades in rather than starting with a click.
      hicut (sampleRate, 0.0f, 18000.0f),
      oversampler (oversamplingOctaves),
      dryAligner (oversamplingOctaves),
      shaper (HalfBandOversampler::maxChunk << oversamplingOctaves)
{
    scratch.clear();
    dcBlocker.setCorner (dcCornerHz, sampleRate);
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
    dcBlocker.setCorner (dcCornerHz, sampleRate);
    oversampler.reset();
    dryAligner.reset();
    shaper.reset();
    dcBlocker.reset();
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
    for (int i = 0; i < numSamples; ++i)
    {
        leftWet[i] = left.dcBlocker.process (leftWet[i]);
        rightWet[i] = right.dcBlocker.process (rightWet[i]);
    }
    left.alignDry (leftSamples, numSamples);
    right.alignDry (rightSamples, numSamples);
    left.mix.blend (leftSamples, leftWet, numSamples, left.gainLevel.load (std::memory_order_relaxed));
    right.mix.blend (rightSamples, rightWet, numSamples, right.gainLevel.load (std::memory_order_relaxed));
}

void FoldBackerCore::alignDry (float* x, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += HalfBandOversampler::maxChunk)
    {
        const int count = std::min (HalfBandOversampler::maxChunk, numSamples - start);
        dryAligner.up (x + start, count);
        dryAligner.down (x + start, count);
    }
}

float* FoldBackerCore::shape (const float* x, int numSamples) noexcept
{
    const float t = threshold.getNextValue();
    const float b = bias.getNextValue();
    float* wet = scratch.getWritePointer (0);
    const ClipCurve curve { (double) t, (double) (b * biasSign.load (std::memory_order_relaxed)),
                            fold.load (std::memory_order_relaxed) };

    shaper.follow (curve);
    for (int start = 0; start < numSamples; start += HalfBandOversampler::maxChunk)
    {
        const int count = std::min (HalfBandOversampler::maxChunk, numSamples - start);
        float* fast = oversampler.up (x + start, count);
        shaper.process (curve, fast, count * oversampler.factor());
        oversampler.down (wet + start, count);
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
