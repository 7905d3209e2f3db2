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

} // namespace

OverDriveCore::OverDriveCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      scratch (1, EffectScratch::initialSamples),
      mix (sampleRate),
      hicut (sampleRate, 0.0f, 18000.0f),
      oversampler (oversamplingOctaves),
      shaper (HalfBandOversampler::maxChunk << oversamplingOctaves)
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
    left.shaper.beginBlock (left.nextCurve());
    right.shaper.beginBlock (right.nextCurve());

    // Shaped into the wet scratch, and the dry signal brought back in step, in
    // place. The left core's oversampler carries both channels.
    auto& shared = left.oversampler;
    const int fastTotal = numSamples * shared.factor();
    for (int start = 0; start < numSamples; start += HalfBandOversampler::maxChunk)
    {
        const int count = std::min (HalfBandOversampler::maxChunk, numSamples - start);
        const int fastCount = count * shared.factor();
        const int fastStart = start * shared.factor();
        shared.up (leftSamples + start, rightSamples + start, count);
        left.shaper.process (shared.upsampled (0), shared.shaped (0), fastStart, fastCount, fastTotal);
        right.shaper.process (shared.upsampled (1), shared.shaped (1), fastStart, fastCount, fastTotal);
        shared.down (leftWet + start, rightWet + start, leftSamples + start, rightSamples + start, count);
    }
    left.shaper.endBlock();
    right.shaper.endBlock();

    RampedLowpass::processPair (left.hicut, right.hicut, leftWet, rightWet, numSamples);
    DcBlocker::processPair (left.dcBlocker, right.dcBlocker, leftWet, rightWet, numSamples);
    left.mix.blendSmoothly (leftSamples, leftWet, numSamples, outputGain);
    right.mix.blendSmoothly (rightSamples, rightWet, numSamples, outputGain);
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
