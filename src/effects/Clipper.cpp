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
// With the anti-aliased shaper, 8 times the rate keeps what a full-scale
// tone's clipping folds back below -50 dBc (-70 dBc for a 1 kHz tone, which
// 4 times misses once the bias is up). Folding at the lowest threshold turns
// each cycle into a dozen corners and needs 16 times.
constexpr int clipOctaves = 3;
constexpr int foldOctaves = 4;
constexpr int maxFastSamples = HalfBandOversampler::maxChunk << foldOctaves;
// Low enough to leave the bass as it was.
constexpr float dcCornerHz = 5.0f;

// Bias gate, bias and clip or fold as one curve of the input, so the
// anti-aliasing sees the gate's steps as well as the shaper's corners.
// Written with selects rather than branches, for double and Double2 alike.
template <bool fold>
struct ClipCurve
{
    double threshold, offset;
    // The shaper's integral at the gate's two edges, which the gate's steps start from.
    double gateIntegralAbove = shapeIntegral (biasGateLevel + offset);
    double gateIntegralBelow = shapeIntegral (-biasGateLevel + offset);

    template <typename V>
    V shape (V w) const noexcept
    {
        using namespace CurveLanes;
        const double t = threshold;
        if constexpr (! fold)
            return minOf (maxOf (w, splat<V> (-t)), splat<V> (t));
        // Reflect at +-t, as often as it takes: a triangle wave of period 4t
        // in the input, which never leaves +-t.
        const double period = 4.0 * t;
        const V u = (w + t) - period * floorOf ((w + t) * (1.0 / period));
        return u <= splat<V> (2.0 * t) ? u - t : 3.0 * t - u;
    }

    // The integral of shape from 0.
    template <typename V>
    V shapeIntegral (V w) const noexcept
    {
        using namespace CurveLanes;
        const double t = threshold;
        if constexpr (! fold)
        {
            const V a = absOf (w);
            return a <= splat<V> (t) ? 0.5 * w * w : t * a - 0.5 * t * t;
        }
        // One period of the triangle from its trough at w = -t.
        const double period = 4.0 * t;
        const V u = (w + t) - period * floorOf ((w + t) * (1.0 / period));
        const V fromTrough = u <= splat<V> (2.0 * t) ? 0.5 * u * u - t * u : -0.5 * u * u + 3.0 * t * u - 4.0 * t * t;
        return fromTrough + 0.5 * t * t;
    }

    // With no bias there is no gate either.
    template <typename V>
    V value (V x) const noexcept
    {
        using namespace CurveLanes;
        if (offset == 0.0)
            return shape (x);
        return absOf (x) > splat<V> (biasGateLevel) ? shape (x + offset) : splat<V> (0.0);
    }

    template <typename V>
    V integral (V x) const noexcept
    {
        using namespace CurveLanes;
        if (offset == 0.0)
            return shapeIntegral (x);
        const V edge = x > splat<V> (0.0) ? splat<V> (gateIntegralAbove) : splat<V> (gateIntegralBelow);
        return absOf (x) > splat<V> (biasGateLevel) ? shapeIntegral (x + offset) - edge : splat<V> (0.0);
    }
};
} // namespace

FoldBackerCore::ShapingPath::ShapingPath (bool foldingPath, int maxFast)
    : folding (foldingPath), shaper (maxFast), previousShaper (maxFast), previousShaped ((size_t) maxFast)
{
}

void FoldBackerCore::ShapingPath::reset() noexcept
{
    shaper.reset();
    curveKnown = false;
}

bool FoldBackerCore::ShapingPath::beginBlock (float t, float b) noexcept
{
    const bool moves = curveKnown && (t != previousThreshold || b != previousBias);
    if (moves)
        previousShaper.continueFrom (shaper);
    return moves;
}

void FoldBackerCore::ShapingPath::shape (float t, float b, const float* in, float* shaped, int fastStart,
                                         int fastCount, float fastTotal, bool curveMoves) noexcept
{
    shapeWith (shaper, t, b, folding, in, shaped, fastCount);
    if (! curveMoves)
        return;
    float* old = previousShaped.data();
    shapeWith (previousShaper, previousThreshold, previousBias, folding, in, old, fastCount);
    AntiderivativeShaper::fadeAcrossBlock (old, shaped, fastStart, fastCount, fastTotal);
}

void FoldBackerCore::ShapingPath::endBlock (float t, float b) noexcept
{
    previousThreshold = t;
    previousBias = b;
    curveKnown = true;
}

FoldBackerCore::FoldBackerCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      scratch (numScratchChannels, EffectScratch::initialSamples),
      mix (sampleRate),
      // Clip level and cutoff both open up from 0 over the first blocks, so a
      // new clipper fades in rather than starting with a click.
      hicut (sampleRate, 0.0f, 18000.0f),
      clipOversampler (clipOctaves),
      foldOversampler (foldOctaves),
      clipPath (false, maxFastSamples),
      foldPath (true, maxFastSamples)
{
    scratch.clear();
    dcBlocker.setCorner (dcCornerHz, sampleRate);
    threshold.reset (sampleRate, rampSeconds);
    bias.reset (sampleRate, rampSeconds);
    threshold.setValue (1.0f);
    foldFade.prepare (sampleRate);
    foldFade.jumpTo (false);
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
    clipOversampler.reset();
    foldOversampler.reset();
    clipPath.reset();
    foldPath.reset();
    dcBlocker.reset();
    foldFade.prepare (sampleRate);
    foldFade.jumpTo (fold.load (std::memory_order_relaxed));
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
    float* leftWet = left.scratch.getWritePointer (wetChannel);
    float* rightWet = right.scratch.getWritePointer (wetChannel);
    for (auto* core : { &left, &right })
    {
        core->blockThreshold = core->threshold.getNextValue();
        core->blockBias = core->bias.getNextValue() * core->biasSign.load (std::memory_order_relaxed);
    }

    // Both sides fold or neither; the left core's switch decides.
    auto& fade = left.foldFade;
    const bool folding = left.fold.load (std::memory_order_relaxed);
    if (folding != fade.getTarget())
    {
        // A path that was resting starts from silence, unheard at first.
        if (! fade.isMoving())
        {
            (folding ? left.foldOversampler : left.clipOversampler).reset();
            for (auto* core : { &left, &right })
                (folding ? core->foldPath : core->clipPath).reset();
        }
        fade.setTarget (folding, fade.getResumeLength());
    }

    if (! fade.isMoving())
    {
        runPath (left, right, fade.getTarget(), leftSamples, rightSamples, leftWet, rightWet, numSamples);
    }
    else
    {
        // Both paths, the folding one from a copy of the input, then from
        // the clipping one to the folding one.
        float* otherDry[] = { left.scratch.getWritePointer (otherDryChannel),
                              right.scratch.getWritePointer (otherDryChannel) };
        float* otherWet[] = { left.scratch.getWritePointer (otherWetChannel),
                              right.scratch.getWritePointer (otherWetChannel) };
        std::copy (leftSamples, leftSamples + numSamples, otherDry[0]);
        std::copy (rightSamples, rightSamples + numSamples, otherDry[1]);
        runPath (left, right, true, otherDry[0], otherDry[1], otherWet[0], otherWet[1], numSamples);
        runPath (left, right, false, leftSamples, rightSamples, leftWet, rightWet, numSamples);
        float* const clipped[] = { leftWet, rightWet, leftSamples, rightSamples };
        const float* const folded[] = { otherWet[0], otherWet[1], otherDry[0], otherDry[1] };
        fade.mix (clipped, folded, 4, numSamples);
    }

    RampedLowpass::processPair (left.hicut, right.hicut, leftWet, rightWet, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        leftWet[i] = left.dcBlocker.process (leftWet[i]);
        rightWet[i] = right.dcBlocker.process (rightWet[i]);
    }
    left.mix.blendSmoothly (leftSamples, leftWet, numSamples, left.gainLevel.load (std::memory_order_relaxed));
    right.mix.blendSmoothly (rightSamples, rightWet, numSamples, right.gainLevel.load (std::memory_order_relaxed));
}

void FoldBackerCore::runPath (FoldBackerCore& left, FoldBackerCore& right, bool folding, float* leftSamples,
                              float* rightSamples, float* leftWet, float* rightWet, int numSamples) noexcept
{
    auto& oversampler = folding ? left.foldOversampler : left.clipOversampler;
    auto& leftPath = folding ? left.foldPath : left.clipPath;
    auto& rightPath = folding ? right.foldPath : right.clipPath;
    const float lt = left.blockThreshold, lb = left.blockBias, rt = right.blockThreshold, rb = right.blockBias;
    const bool leftMoves = leftPath.beginBlock (lt, lb), rightMoves = rightPath.beginBlock (rt, rb);
    const float fastTotal = (float) (numSamples * oversampler.factor());
    for (int start = 0; start < numSamples; start += HalfBandOversampler::maxChunk)
    {
        const int count = std::min (HalfBandOversampler::maxChunk, numSamples - start);
        const int fastCount = count * oversampler.factor(), fastStart = start * oversampler.factor();
        oversampler.up (leftSamples + start, rightSamples + start, count);
        leftPath.shape (lt, lb, oversampler.upsampled (0), oversampler.shaped (0), fastStart, fastCount, fastTotal,
                        leftMoves);
        rightPath.shape (rt, rb, oversampler.upsampled (1), oversampler.shaped (1), fastStart, fastCount, fastTotal,
                         rightMoves);
        oversampler.down (leftWet + start, rightWet + start, leftSamples + start, rightSamples + start, count);
    }
    leftPath.endBlock (lt, lb);
    rightPath.endBlock (rt, rb);
}

void FoldBackerCore::shapeWith (AntiderivativeShaper& shaper, float t, float b, bool folding, const float* in,
                                float* out, int numSamples) noexcept
{
    if (folding)
    {
        const ClipCurve<true> curve { (double) t, (double) b };
        shaper.follow (curve);
        shaper.process (curve, in, out, numSamples);
    }
    else
    {
        const ClipCurve<false> curve { (double) t, (double) b };
        shaper.follow (curve);
        shaper.process (curve, in, out, numSamples);
    }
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
