/*
 * Quantises each channel to a step that the Lofi knob and a slow LFO set, then runs a hicut, a DC
 * blocker and a wet/dry blend. ZuLofiProcessor owns the one LfoPhasor and fills a phase buffer per
 * block. LofiCore::processPair reads those phases: with Width off both cores read the same buffer,
 * with it on the right reads its own. Knob indices 0 and 5 stay in the processor; indices 1 to 4
 * go to both cores alike. Sample-rate changes and scratch growth pass through the processor to the
 * cores and the phase buffer.
 */
#include "effects/Lofi.h"
#include "dsp/KnobLaws.h"
#include "dsp/RoundHalfAway.h"
#include "effects/EffectScratch.h"

#include <cmath>

namespace
{
constexpr double lofiControlRampSeconds = 0.0004;
// Mod glides slowly (a block per step), so sweeping it never jumps the crush.
constexpr double modRampSeconds = 0.01;
constexpr float lfoMinHz = 0.05f;
constexpr float lfoMaxHz = 10.0f;
constexpr float lofiDefaultRateKnob = 0.3f;
// As in the Clipper and the OverDrive: low enough to leave the bass as it was.
constexpr float lofiDcCornerHz = 5.0f;
} // namespace

LofiCore::LofiCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      scratch (1, EffectScratch::initialSamples),
      mix (sampleRate),
      hicut (sampleRate, 0.0f, 18000.0f)
{
    scratch.clear();
    dcBlocker.setCorner (lofiDcCornerHz, sampleRate);
    lofiAmount.reset (sampleRate, lofiControlRampSeconds);
    modSmoother.reset (sampleRate, modRampSeconds);
}

// Scaled so that full Mod adds at most 0.9 of widening at the triangle's peak.
void LofiCore::setMod (float knob) noexcept { modSmoother.setValue (KnobLaws::skewed (knob) * 0.9f); }

void LofiCore::setLofi (float knob) noexcept { lofiAmount.setValue (KnobLaws::skewed (knob)); }

void LofiCore::setHicut (float knob) noexcept { hicut.setCutoffTarget (KnobLaws::hicutHz (knob)); }

// Resets every ramp and the DC blocker's corner for the new rate, so ramp times and the 5 Hz
// corner stay the same in seconds.
void LofiCore::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    hicut.setSampleRate (sampleRate);
    lofiAmount.reset (sampleRate, lofiControlRampSeconds);
    mix.setSampleRate (sampleRate);
    modSmoother.reset (sampleRate, modRampSeconds);
    dcBlocker.setCorner (lofiDcCornerHz, sampleRate);
    dcBlocker.reset();
}

void LofiCore::growScratch (int numSamples) { EffectScratch::grow (scratch, numSamples); }

// Clearing lfoValue makes the next block's step come from the Lofi ramp alone. The setters then
// put every knob back to 0.
void LofiCore::reset() noexcept
{
    lfoValue = 0.0f;
    modAmount = 1.0f;
    mix.resetToWet();
    setMod (0.0f);
    setLofi (0.0f);
    setHicut (0.0f);
}

// Quantising writes only to each core's scratch, so the input buffers stay dry until the blend.
// The two hicuts and DC blockers then run side by side on the wet signals.
void LofiCore::processPair (LofiCore& left, LofiCore& right, float* leftSamples, float* rightSamples,
                            const float* leftPhases, const float* rightPhases, int numSamples) noexcept
{
    float* leftWet = left.quantise (leftSamples, leftPhases, numSamples);
    float* rightWet = right.quantise (rightSamples, rightPhases, numSamples);
    RampedLowpass::processPair (left.hicut, right.hicut, leftWet, rightWet, numSamples);
    DcBlocker::processPair (left.dcBlocker, right.dcBlocker, leftWet, rightWet, numSamples);
    left.mix.blendSmoothly (leftSamples, leftWet, numSamples, 1.0f);
    right.mix.blendSmoothly (rightSamples, rightWet, numSamples, 1.0f);
}

float* LofiCore::quantise (const float* x, const float* phases, int numSamples) noexcept
{
    // The Lofi ramp moves one step per block. The previous block's LFO widening is added, and the
    // sum is clamped: Lofi 0.8 plus widening 0.4 gives v = 1.
    const float v = juce::jlimit (0.0f, 1.0f, lofiAmount.getNextValue() + lfoValue);
    // 0.0001 at v = 0 (inaudible) to 0.9 at v = 1, on the doubled signal.
    const float step = 1.0f - (0.9999f - v * 0.89989996f);

    // The Mod ramp is also read once per block, so it sets the widening that the next block will
    // use.
    modAmount = modSmoother.getNextValue();
    // Squared triangle of the phase: 0 at the cycle ends, 1 in the middle.
    // Only where the block ends matters, as the step is held per block.
    const float triangle = 1.0f - 2.0f * std::abs (phases[numSamples - 1] - 0.5f);
    lfoValue = triangle * triangle * modAmount;

    // Quantising twice the signal and halving the result keeps the dry path
    // exact; halves round away from zero.
    float* wet = scratch.getWritePointer (0);
    // Worked step: at v = 0.5, step = 0.0001 + 0.5 × 0.8999 ≈ 0.45005. An input of 0.3 doubles to
    // 0.6, divides to about 1.333, rounds to 1 and scales by halfStep to about 0.225.
    if (step == 0.0f)
    {
        juce::FloatVectorOperations::clear (wet, numSamples);
    }
    else
    {
        const float halfStep = step * 0.5f;
        int i = 0;
        // Groups of four through Float4, then a scalar tail. With 10 samples, indices 0 to 7 go in
        // two groups and 8 to 9 go in the tail.
        for (; i + 4 <= numSamples; i += 4)
            storeFloat4 (wet + i, roundHalfAway ((loadFloat4 (x + i) * 2.0f) / step) * halfStep);
        for (; i < numSamples; ++i)
            wet[i] = roundHalfAway ((x[i] * 2.0f) / step) * halfStep;
    }
    return wet;
}

void ZuLofiProcessor::initialise()
{
    CorePairEffect::initialise();
    lfo.setSampleRate (stageSampleRate);
    lfo.setRange (lfoMinHz, lfoMaxHz);
    lfo.setRateKnob (lofiDefaultRateKnob);
    phases.setSize (2, EffectScratch::initialSamples);
    phases.clear();
}

void ZuLofiProcessor::followSampleRate (float newSampleRate)
{
    CorePairEffect::followSampleRate (newSampleRate);
    lfo.setSampleRate (newSampleRate);
}

void ZuLofiProcessor::growScratch (int numSamples)
{
    CorePairEffect::growScratch (numSamples);
    EffectScratch::grow (phases, numSamples);
}

void ZuLofiProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    float* leftPhases = phases.getWritePointer (0);
    // With Width off, the right core reads the left's phases, so both sides widen in step.
    float* rightPhases = leftPhases;
    if (stereoLfo.load (std::memory_order_relaxed))
    {
        rightPhases = phases.getWritePointer (1);
        lfo.fillStereo (leftPhases, rightPhases, numSamples);
    }
    else
    {
        lfo.fillMono (leftPhases, numSamples);
    }

    LofiCore::processPair (*left, *right, buffer.getWritePointer (0), buffer.getWritePointer (1), leftPhases,
                           rightPhases, numSamples);
}

void ZuLofiProcessor::setParameter (int index, float value)
{
    switch (index)
    {
        case 0: lfo.setRateKnob (value); return;
        // Indices 0 and 5 belong to the processor, not the cores, so they return before reaching
        // the cores.
        case 5: stereoLfo.store (value > 0.0f, std::memory_order_relaxed); return;
        default: break;
    }
    forEachCore ([index, value] (LofiCore& core)
    {
        switch (index)
        {
            case 1: core.setMod (value); break;
            case 2: core.setLofi (value); break;
            case 3: core.setHicut (value); break;
            case 4: core.setMix (value); break;
            default: break;
        }
    });
}

void ZuLofiProcessor::reset()
{
    forEachCore ([] (LofiCore& core) { core.reset(); });
    // Besides the cores' knobs, reset puts back the default Rate and turns Width off.
    lfo.setRateKnob (lofiDefaultRateKnob);
    stereoLfo.store (false, std::memory_order_relaxed);
}
