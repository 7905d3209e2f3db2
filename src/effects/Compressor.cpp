#include "effects/Compressor.h"
#include "dsp/KnobLaws.h"
#include "dsp/PowerLaw.h"
#include "dsp/WideLanes.h"
#include "effects/EffectScratch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A straight ramp per sample: even the full 16 dB jump stays far under a click.
constexpr double makeupRampSeconds = 0.01;
// ln 100: a one-pole with this many time constants in t settles to 1 % in t.
constexpr float settleTo99Percent = -4.605f;
// Keeps the detector input above zero without being audible.
constexpr float detectorFloor = 1.0e-29f;
constexpr float belowThresholdGain = 1.0f;

constexpr float defaultThreshold = 1.0f;
constexpr float defaultRatio = 0.0f;
constexpr float defaultAttack = 0.3f;
constexpr float defaultRelease = 0.5f;
// reset() puts Rel at 0.3, not at its 0.5 default; the editor sends 0.5 when
// the type is picked again, so this only shows if a host drives the slot alone.
constexpr float releaseAfterReset = 0.3f;
} // namespace

CompressorCore::CompressorCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      scratch (2, EffectScratch::initialSamples)
{
    scratch.clear();
    setThreshold (defaultThreshold);
    setRatio (defaultRatio);
    setAttack (defaultAttack);
    setRelease (defaultRelease);
    // Fades in from silence over the first blocks.
    makeupGain.reset (sampleRate.load(), makeupRampSeconds);
    makeupGain.setValue (1.0f);
}

float CompressorCore::timeConstant (float milliseconds) const noexcept
{
    return std::exp (settleTo99Percent / (milliseconds / 1000.0f * sampleRate.load (std::memory_order_relaxed)));
}

void CompressorCore::setThreshold (float knob) noexcept
{
    threshold.store (KnobLaws::decibelsToGain (66.0 * knob - 60.0), std::memory_order_relaxed);
}

void CompressorCore::setRatio (float knob) noexcept
{
    // A log law on a skewed knob: 1 at 0, 2.66 in the middle, 55.9 (practically
    // a limiter) at 1.
    const float u = std::exp (std::log (20.0f) * knob);
    const float v = std::log (1.0f + 100.0f * 0.92f * (u - 1.0f) / 19.0f);
    const float ratio = 1.0f / (1.0f - v / std::log (101.0f));
    inverseRatio.store (1.0f / ratio, std::memory_order_relaxed);
}

void CompressorCore::setAttack (float knob) noexcept
{
    attackKnob.store (knob, std::memory_order_relaxed);
    attackCoef.store (timeConstant (KnobLaws::exponentialKnob (knob, 0.3f, 100.0f)), std::memory_order_relaxed);
}

void CompressorCore::setRelease (float knob) noexcept
{
    releaseKnob.store (knob, std::memory_order_relaxed);
    const float milliseconds = KnobLaws::exponentialKnob (knob, 5.0f, 1000.0f);
    releaseCoef.store (timeConstant (milliseconds), std::memory_order_relaxed);
    // The detector lets go four times faster than the gain recovers, so the
    // gain, not the detector, sets how the release sounds.
    detectorReleaseCoef.store (timeConstant (0.25f * milliseconds), std::memory_order_relaxed);
}

void CompressorCore::setGain (float knob) noexcept { makeupGain.setValue (KnobLaws::decibelsToGain (16.0 * knob)); }

void CompressorCore::setSampleRate (float newSampleRate) noexcept
{
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    makeupGain.reset (newSampleRate, makeupRampSeconds);
    setAttack (attackKnob.load (std::memory_order_relaxed));
    setRelease (releaseKnob.load (std::memory_order_relaxed));
}

void CompressorCore::growScratch (int numSamples) { EffectScratch::grow (scratch, numSamples); }

void CompressorCore::resetControls() noexcept
{
    setThreshold (defaultThreshold);
    setRatio (defaultRatio);
    setAttack (defaultAttack);
    setRelease (releaseAfterReset);
    makeupGain.setValue (1.0f);
    gain = 1.0f;
}

float* CompressorCore::detectorInput (const float* x, int numSamples) noexcept
{
    float* level = scratch.getWritePointer (0);
    juce::FloatVectorOperations::abs (level, x, numSamples);
    juce::FloatVectorOperations::add (level, detectorFloor, numSamples);
    return level;
}

CompressorCore::Running CompressorCore::startBlock() const noexcept
{
    const float thresholdLevel = threshold.load (std::memory_order_relaxed);
    const float inverse = inverseRatio.load (std::memory_order_relaxed);
    return { thresholdLevel,
             inverse - 1.0f,
             std::pow (thresholdLevel, 1.0f - inverse) * belowThresholdGain,
             attackCoef.load (std::memory_order_relaxed),
             releaseCoef.load (std::memory_order_relaxed),
             detectorReleaseCoef.load (std::memory_order_relaxed),
             envelope,
             gain };
}

// The peak detector: instant attack, release towards the level.
inline float CompressorCore::Running::nextEnvelope (float level) noexcept
{
    // Both ways worked out, then one picked: on noise, which way a sample
    // goes is a coin toss a branch would mispredict half the time.
    const float released = level + (envelope - level) * detectorRelease;
    envelope = level >= envelope ? level : released;
    const float heard = envelope;
    if (envelope < 1.0e-10f)
        envelope = 0.0f;
    return heard;
}

namespace
{
// Above the threshold the output level is T * (e / T)^(1 / R): the target
// gain is e^(1/R - 1) T^(1 - 1/R). In place, envelopes to target gains, a
// vector at a time over the whole vectors of the run; returns how many.
// Lanes at or below the threshold take the unit gain, and a vector of quiet
// samples needs no curve at all.
template <typename Floats>
__attribute__ ((always_inline)) inline int curveInPlace (float* envelopes, int numSamples, float thresholdLevel,
                                                         float exponent, float scale) noexcept
{
    constexpr int width = (int) (sizeof (Floats) / sizeof (float));
    const Floats zero {};
    const Floats threshold = zero + thresholdLevel;
    const Floats below = zero + belowThresholdGain;
    int i = 0;
    for (; i + width <= numSamples; i += width)
    {
        Floats e;
        std::memcpy (&e, envelopes + i, sizeof (e));
        const auto above = e > threshold;
        if (anyLane (above))
        {
            Floats targets = above ? e : below;
            raiseToPowerInPlace (targets, exponent);
            e = above ? targets * scale : below;
        }
        else
        {
            e = below;
        }
        std::memcpy (envelopes + i, &e, sizeof (e));
    }
    return i;
}

#if ZUTRIAX_HAS_AVX2_FORM
ZUTRIAX_AVX2_FUNCTION int curveInPlaceAvx2 (float* envelopes, int numSamples, float thresholdLevel, float exponent,
                                            float scale) noexcept
{
    return curveInPlace<Float8> (envelopes, numSamples, thresholdLevel, exponent, scale);
}
#endif
} // namespace

void CompressorCore::Running::targetGains (float* envelopes, int numSamples) const noexcept
{
    int i = 0;
#if ZUTRIAX_HAS_AVX2_FORM
    if (cpuHasAvx2())
        i = curveInPlaceAvx2 (envelopes, numSamples, thresholdLevel, gainExponent, gainScale);
#endif
    i += curveInPlace<Float4> (envelopes + i, numSamples - i, thresholdLevel, gainExponent, gainScale);
    if (i < numSamples)
    {
        // The last few: padded to a vector with silence, which stays below.
        float tail[4] {};
        std::copy (envelopes + i, envelopes + numSamples, tail);
        curveInPlace<Float4> (tail, 4, thresholdLevel, gainExponent, gainScale);
        std::copy (tail, tail + (numSamples - i), envelopes + i);
    }
}

inline float CompressorCore::Running::nextGain (float target) noexcept
{
    gain = target + (gain - target) * (gain > target ? attack : release);
    return gain;
}

void CompressorCore::finishBlock (const Running& running, float* x, int numSamples) noexcept
{
    envelope = running.envelope;
    gain = running.gain;
    makeupGain.applyGain (x, nullptr, numSamples);
}

// The envelope never rises above the larger of where it starts and the
// block's loudest level, so below the threshold there the curve is never needed.
bool CompressorCore::Running::staysBelowThreshold (float loudest) const noexcept
{
    return std::max (envelope, loudest) <= thresholdLevel;
}

// Where a detector may start, for a block whose gain stays put and where
// only its last value counts. Where the block's loudest level last comes,
// and it is not below the envelope, the detector jumps to it whatever came
// before (it never rises above the larger of where it was and what it
// heard): from there on it is the same recursion over fewer samples.
int CompressorCore::Running::detectorRestart (const float* levels, float loudest, int numSamples) const noexcept
{
    if (loudest < envelope)
        return 0;
    int start = numSamples - 1;
    while (levels[start] != loudest)
        --start;
    return start;
}

// Both detectors to the end of the block, side by side where both run.
void CompressorCore::Running::followEnvelopes (Running& left, const float* leftLevels, float leftLoudest,
                                               Running& right, const float* rightLevels, float rightLoudest,
                                               int numSamples) noexcept
{
    int leftAt = left.detectorRestart (leftLevels, leftLoudest, numSamples);
    int rightAt = right.detectorRestart (rightLevels, rightLoudest, numSamples);
    for (; leftAt < rightAt; ++leftAt)
        left.nextEnvelope (leftLevels[leftAt]);
    for (; rightAt < leftAt; ++rightAt)
        right.nextEnvelope (rightLevels[rightAt]);
    for (int i = leftAt; i < numSamples; ++i)
    {
        left.nextEnvelope (leftLevels[i]);
        right.nextEnvelope (rightLevels[i]);
    }
}

void CompressorCore::processPair (CompressorCore& left, CompressorCore& right, float* leftSamples, float* rightSamples,
                                  int numSamples) noexcept
{
    float* leftLevel = left.detectorInput (leftSamples, numSamples);
    float* rightLevel = right.detectorInput (rightSamples, numSamples);
    auto leftRunning = left.startBlock();
    auto rightRunning = right.startBlock();

    // Quiet on both sides: one pass, the target gain fixed at the unit gain.
    const float leftLoudest = juce::FloatVectorOperations::findMaximum (leftLevel, numSamples);
    const float rightLoudest = juce::FloatVectorOperations::findMaximum (rightLevel, numSamples);
    if (leftRunning.staysBelowThreshold (leftLoudest) && rightRunning.staysBelowThreshold (rightLoudest))
    {
        // At the unit gain already, it stays there exactly (1 + 0 c): the
        // samples keep their values and only the detectors move.
        if (leftRunning.gain == belowThresholdGain && rightRunning.gain == belowThresholdGain)
        {
            Running::followEnvelopes (leftRunning, leftLevel, leftLoudest, rightRunning, rightLevel, rightLoudest,
                                      numSamples);
            left.finishBlock (leftRunning, leftSamples, numSamples);
            right.finishBlock (rightRunning, rightSamples, numSamples);
            return;
        }
        for (int i = 0; i < numSamples; ++i)
        {
            leftRunning.nextEnvelope (leftLevel[i]);
            rightRunning.nextEnvelope (rightLevel[i]);
            leftSamples[i] *= leftRunning.nextGain (belowThresholdGain);
            rightSamples[i] *= rightRunning.nextGain (belowThresholdGain);
        }
        left.finishBlock (leftRunning, leftSamples, numSamples);
        right.finishBlock (rightRunning, rightSamples, numSamples);
        return;
    }

    // Otherwise, chunk by chunk: the detectors (serial recursions), the
    // static curve (a vector at a time), then the gain smoothing. A chunk's
    // gains are smoothed in the same loop as the next chunk's detectors run,
    // so four independent recursions share each step instead of two.
    constexpr int chunk = 64;
    int start = 0, length = std::min (chunk, numSamples);
    for (int i = 0; i < length; ++i)
    {
        leftLevel[i] = leftRunning.nextEnvelope (leftLevel[i]);
        rightLevel[i] = rightRunning.nextEnvelope (rightLevel[i]);
    }
    leftRunning.targetGains (leftLevel, length);
    rightRunning.targetGains (rightLevel, length);
    while (start + length < numSamples)
    {
        const int next = start + length;
        const int nextLength = std::min (chunk, numSamples - next);
        for (int i = 0; i < nextLength; ++i)
        {
            leftLevel[next + i] = leftRunning.nextEnvelope (leftLevel[next + i]);
            rightLevel[next + i] = rightRunning.nextEnvelope (rightLevel[next + i]);
            leftSamples[start + i] *= leftRunning.nextGain (leftLevel[start + i]);
            rightSamples[start + i] *= rightRunning.nextGain (rightLevel[start + i]);
        }
        for (int i = nextLength; i < length; ++i)
        {
            leftSamples[start + i] *= leftRunning.nextGain (leftLevel[start + i]);
            rightSamples[start + i] *= rightRunning.nextGain (rightLevel[start + i]);
        }
        leftRunning.targetGains (leftLevel + next, nextLength);
        rightRunning.targetGains (rightLevel + next, nextLength);
        start = next;
        length = nextLength;
    }
    for (int i = start; i < start + length; ++i)
    {
        leftSamples[i] *= leftRunning.nextGain (leftLevel[i]);
        rightSamples[i] *= rightRunning.nextGain (rightLevel[i]);
    }
    left.finishBlock (leftRunning, leftSamples, numSamples);
    right.finishBlock (rightRunning, rightSamples, numSamples);
}

void ZuCompressorProcessor::setParameter (int index, float value)
{
    forEachCore ([index, value] (CompressorCore& core)
    {
        switch (index)
        {
            case 0: core.setThreshold (value); break;
            case 1: core.setRatio (value); break;
            case 2: core.setAttack (value); break;
            case 3: core.setRelease (value); break;
            case 4: core.setGain (value); break;
            default: break;
        }
    });
}

void ZuCompressorProcessor::reset()
{
    forEachCore ([] (CompressorCore& core) { core.resetControls(); });
}
