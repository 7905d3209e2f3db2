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
      scratch (2, EffectScratch::initialSamples),
      mix (sampleRate),
      hicut (sampleRate, 0.0f, 18000.0f)
{
    scratch.clear();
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
}

void OverDriveCore::processPair (OverDriveCore& left, OverDriveCore& right, float* leftSamples, float* rightSamples,
                                 int numSamples) noexcept
{
    float* leftWet = left.shape (leftSamples, numSamples);
    float* rightWet = right.shape (rightSamples, numSamples);
    RampedLowpass::processPair (left.hicut, right.hicut, leftWet, rightWet, numSamples);
    left.mix.blend (leftSamples, leftWet, numSamples, outputGain);
    right.mix.blend (rightSamples, rightWet, numSamples, outputGain);
}

float* OverDriveCore::shape (const float* x, int numSamples) noexcept
{
    using Vector = juce::FloatVectorOperations;
    float* wet = scratch.getWritePointer (0);

    const float r = rectAmount.getNextValue();
    if (r > 0.0f)
    {
        float* rectified = scratch.getWritePointer (1);
        Vector::abs (rectified, x, numSamples);
        if (1.0f - r == 0.0f)
            Vector::clear (wet, numSamples);
        else
            Vector::copyWithMultiply (wet, x, 1.0f - r, numSamples);
        Vector::addWithMultiply (wet, rectified, r, numSamples);
    }
    else
    {
        Vector::copy (wet, x, numSamples);
    }

    const float angle = drive.getNextValue() * pi * 0.1f;
    const float normaliseAt = angle < 0.01f ? 0.01f : wrapOnce (std::min (normaliseLimit, angle));
    // Brings a full-scale input back to full scale at low drive.
    const float normalise = 1.0f / parabolicSine (normaliseAt);

    for (int i = 0; i < numSamples; ++i)
        wet[i] = parabolicSine (wrapOnce (wet[i] * angle)) * normalise;
    return wet;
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
