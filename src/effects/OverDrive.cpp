#include "effects/OverDrive.h"
#include "dsp/KnobLaws.h"
#include "effects/EffectScratch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double overDriveRampSeconds = 0.0004;
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;
// The normalising gain is taken at this argument at most: from Drive 5 on,
// a full-scale input already reaches the shaper's peak.
constexpr float normaliseLimit = 1.5707964f;
constexpr float outputGain = 1.0f;
// Blocks at or below this peak (both channels) are left alone.
constexpr float silenceLevel = 1.0e-7f;
// Four times: with the anti-aliased shaper, enough for full drive on a full-scale treble tone.
constexpr int oversamplingOctaves = 2;
// Low enough to leave the bass as it was.
constexpr float dcCornerHz = 5.0f;

// Two parabolas that together approximate sin(v) on -pi..pi.
inline float parabolicSine (float v) noexcept
{
    return v >= 0.0f ? 1.2732395f * v - 0.40528473f * v * v
                     : 0.40528473f * v * v + 1.2732395f * v;
}

// One step of wrapping into -pi..pi, not a full modulo: at the top of the
// Drive range loud peaks land beyond 3 pi and come out of the parabola far
// above full scale. That hard edge is part of the full-drive sound.
inline float wrapOnce (float v) noexcept
{
    if (v < -pi)
        return v + twoPi;
    if (v > pi)
        return v - twoPi;
    return v;
}

// The integral of the parabolic sine from 0: even, and continuous across the
// wrap at +-pi, where the sine is 0 on both sides.
template <typename V>
inline V parabolicSineIntegral (V u) noexcept
{
    const V a = CurveLanes::absOf (u);
    return 0.5 * 1.2732395 * a * a - (0.40528473 / 3.0) * a * a * a;
}

template <typename V>
inline V wrapOnce (V v) noexcept
{
    using namespace CurveLanes;
    return v + (v < splat<V> (-(double) pi) ? splat<V> ((double) twoPi) : splat<V> (0.0))
             - (v > splat<V> ((double) pi) ? splat<V> ((double) twoPi) : splat<V> (0.0));
}

} // namespace

// Rect blend and shaper as one curve of the input, for the anti-aliasing:
// the rectifier's corner at zero is an edge like any other. The blend is x
// above zero and (1 - 2 r) x below it. Written with selects rather than
// branches, for double and Double2 alike.
struct DriveCurve
{
    double angle, normalise, negativeSlope;

    template <typename V>
    V value (V x) const noexcept
    {
        using namespace CurveLanes;
        const V w = x >= splat<V> (0.0) ? x : negativeSlope * x;
        const V v = wrapOnce<V> (angle * w);
        return (v >= splat<V> (0.0) ? 1.2732395 * v - 0.40528473 * v * v : 0.40528473 * v * v + 1.2732395 * v) * normalise;
    }

    template <typename V>
    V integral (V x) const noexcept
    {
        using namespace CurveLanes;
        const auto above = x >= splat<V> (0.0);
        const V slope = above ? splat<V> (1.0) : splat<V> (negativeSlope);
        // Below zero, the integral of f ((1 - 2 r) x) is F ((1 - 2 r) x) / (1 - 2 r),
        // and 0 where the blend is flat (Rect 0.5).
        const V scale = above ? splat<V> (1.0) : splat<V> (negativeScale);
        return parabolicSineIntegral<V> (wrapOnce<V> (angle * slope * x)) * scale * (normalise / angle);
    }

    double negativeScale = negativeSlope != 0.0 ? 1.0 / negativeSlope : 0.0;
};
OverDriveCore::OverDriveCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      scratch (1, EffectScratch::initialSamples),
      mix (sampleRate),
      hicut (sampleRate, 0.0f, 18000.0f),
      oversampler (oversamplingOctaves),
      shaper (HalfBandOversampler::maxChunk << oversamplingOctaves),
      previousShaper (HalfBandOversampler::maxChunk << oversamplingOctaves),
      previousShaped ((size_t) (HalfBandOversampler::maxChunk << oversamplingOctaves))
{
    scratch.clear();
    dcBlocker.setCorner (dcCornerHz, sampleRate);
    rectAmount.reset (sampleRate, overDriveRampSeconds);
    drive.reset (sampleRate, overDriveRampSeconds);
    drive.setValue (1.0f);
}

void OverDriveCore::setRect (float knob) noexcept { rectAmount.setValue (KnobLaws::skewed (knob)); }

void OverDriveCore::setDrive (float knob) noexcept { drive.setValue (KnobLaws::skewed (knob) * 39.0f + 1.0f); }

void OverDriveCore::setHicut (float knob) noexcept { hicut.setCutoffTarget (KnobLaws::hicutHz (knob)); }

void OverDriveCore::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    rectAmount.reset (sampleRate, overDriveRampSeconds);
    mix.setSampleRate (sampleRate);
    drive.reset (sampleRate, overDriveRampSeconds);
    hicut.setSampleRate (sampleRate);
    dcBlocker.setCorner (dcCornerHz, sampleRate);
    clearShaper();
}

void OverDriveCore::growScratch (int numSamples) { EffectScratch::grow (scratch, numSamples); }

void OverDriveCore::reset() noexcept
{
    mix.resetToWet();
    setRect (0.0f);
    setDrive (0.0f);
    setHicut (0.0f);
}

void OverDriveCore::skipSilentBlock() noexcept
{
    if (rectAmount.isSmoothing())
        rectAmount.getNextValue();
    if (drive.isSmoothing())
        drive.getNextValue();
    hicut.advanceCutoff();
    mix.skipBlock (outputGain);
    hicut.clear();
    clearShaper();
}

void OverDriveCore::clearShaper() noexcept
{
    oversampler.reset();
    shaper.reset();
    dcBlocker.reset();
}

void OverDriveCore::processPair (OverDriveCore& left, OverDriveCore& right, float* leftSamples, float* rightSamples,
                                 int numSamples) noexcept
{
    float* leftWet = left.scratch.getWritePointer (0);
    float* rightWet = right.scratch.getWritePointer (0);
    const DriveCurve leftCurve = left.nextCurve(), rightCurve = right.nextCurve();
    const bool leftMoves = left.beginCurve (leftCurve), rightMoves = right.beginCurve (rightCurve);

    // Shaped into the wet scratch, and the dry signal brought back in step, in
    // place. The left core's oversampler carries both channels.
    auto& oversampler = left.oversampler;
    const float fastTotal = (float) (numSamples * oversampler.factor());
    for (int start = 0; start < numSamples; start += HalfBandOversampler::maxChunk)
    {
        const int count = std::min (HalfBandOversampler::maxChunk, numSamples - start);
        const int fastCount = count * oversampler.factor();
        const int fastStart = start * oversampler.factor();
        oversampler.up (leftSamples + start, rightSamples + start, count);
        left.shaper.process (leftCurve, oversampler.upsampled (0), oversampler.shaped (0), fastCount);
        right.shaper.process (rightCurve, oversampler.upsampled (1), oversampler.shaped (1), fastCount);
        if (leftMoves)
            left.fadeFromPreviousCurve (oversampler.upsampled (0), oversampler.shaped (0), fastStart, fastCount, fastTotal);
        if (rightMoves)
            right.fadeFromPreviousCurve (oversampler.upsampled (1), oversampler.shaped (1), fastStart, fastCount, fastTotal);
        oversampler.down (leftWet + start, rightWet + start, leftSamples + start, rightSamples + start, count);
    }
    left.endCurve (leftCurve);
    right.endCurve (rightCurve);

    RampedLowpass::processPair (left.hicut, right.hicut, leftWet, rightWet, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        leftWet[i] = left.dcBlocker.process (leftWet[i]);
        rightWet[i] = right.dcBlocker.process (rightWet[i]);
    }
    left.mix.blendSmoothly (leftSamples, leftWet, numSamples, outputGain);
    right.mix.blendSmoothly (rightSamples, rightWet, numSamples, outputGain);
}

bool OverDriveCore::beginCurve (const DriveCurve& curve) noexcept
{
    const bool moves = curveKnown
                    && (curve.angle != previousAngle || curve.normalise != previousNormalise
                        || curve.negativeSlope != previousNegativeSlope);
    if (moves)
        previousShaper.continueFrom (shaper);
    shaper.follow (curve);
    return moves;
}

void OverDriveCore::fadeFromPreviousCurve (const float* input, float* shaped, int fastStart, int fastCount,
                                           float fastTotal) noexcept
{
    const DriveCurve before { previousAngle, previousNormalise, previousNegativeSlope };
    float* old = previousShaped.data();
    previousShaper.process (before, input, old, fastCount);
    AntiderivativeShaper::fadeAcrossBlock (old, shaped, fastStart, fastCount, fastTotal);
}

void OverDriveCore::endCurve (const DriveCurve& curve) noexcept
{
    previousAngle = curve.angle;
    previousNormalise = curve.normalise;
    previousNegativeSlope = curve.negativeSlope;
    curveKnown = true;
}

DriveCurve OverDriveCore::nextCurve() noexcept
{
    const float r = rectAmount.getNextValue();
    const float angle = drive.getNextValue() * pi * 0.1f;
    const float normaliseAt = angle < 0.01f ? 0.01f : wrapOnce (std::min (normaliseLimit, angle));
    // Brings a full-scale input back to full scale at low drive.
    const float normalise = 1.0f / parabolicSine (normaliseAt);
    return { (double) angle, (double) normalise, 1.0 - 2.0 * (double) r };
}

void ZuOverDriveProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // Silence is judged on both channels together, so the two sides never
    // disagree about whether their filters were cleared.
    if (buffer.getMagnitude (0, numSamples) > silenceLevel)
    {
        processEachSide (buffer, numSamples);
    }
    else
    {
        left->skipSilentBlock();
        right->skipSilentBlock();
    }
}

void ZuOverDriveProcessor::setParameter (int index, float value)
{
    forEachCore ([index, value] (OverDriveCore& core)
    {
        switch (index)
        {
            case 0: core.setRect (value); break;
            case 1: core.setDrive (value); break;
            case 2: core.setHicut (value); break;
            case 3: core.setMix (value); break;
            default: break;
        }
    });
}

void ZuOverDriveProcessor::reset()
{
    forEachCore ([] (OverDriveCore& core) { core.reset(); });
}
