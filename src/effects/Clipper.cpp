#include "effects/Clipper.h"
#include "dsp/KnobLaws.h"
#include "effects/EffectScratch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double rampSeconds = 0.0004;

// With the anti-aliased shaper, 8 times the rate keeps what a full-scale
// tone's clipping folds back below -50 dBc (-70 dBc for a 1 kHz tone, which
// 4 times misses once the bias is up). Folding at the lowest threshold turns
// each cycle into a dozen corners and needs 16 times.
constexpr int clipOctaves = 3;
constexpr int foldOctaves = 4;
constexpr int maxFastSamples = HalfBandOversampler::maxChunk << foldOctaves;
// Low enough to leave the bass as it was.
constexpr float dcCornerHz = 5.0f;

} // namespace

FoldBackerCore::FoldBackerCore (float rate)
    : sampleRate (rate > 0.0f ? rate : ZuFxProcessorBase::defaultSampleRate),
      scratch (numScratchChannels, EffectScratch::initialSamples),
      mix (sampleRate),
      // Clip level and cutoff both open up from 0 over the first blocks, so a
      // new clipper fades in rather than starting with a click.
      hicut (sampleRate, 0.0f, 18000.0f),
      clipOversampler (clipOctaves),
      foldOversampler (foldOctaves),
      clipShaper (maxFastSamples),
      foldShaper (maxFastSamples)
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
    clipShaper.reset();
    foldShaper.reset();
    dcBlocker.reset();
    foldFade.prepare (sampleRate);
    foldFade.jumpTo (fold.load (std::memory_order_relaxed));
    heardAudio = false;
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
    // Set after the rate but before any audio (a session restored into a
    // prepared plug-in), Fold is in place from the first sample.
    if (! left.heardAudio)
        fade.jumpTo (folding);
    left.heardAudio = true;
    if (folding != fade.getTarget())
    {
        // A path that was resting starts from silence, unheard at first.
        if (! fade.isMoving())
        {
            (folding ? left.foldOversampler : left.clipOversampler).reset();
            for (auto* core : { &left, &right })
            {
                if (folding)
                    core->foldShaper.reset();
                else
                    core->clipShaper.reset();
            }
        }
        fade.setTarget (folding, fade.getResumeLength());
    }

    if (! fade.isMoving())
    {
        if (fade.getTarget())
            runPath<true> (left, right, leftSamples, rightSamples, leftWet, rightWet, numSamples);
        else
            runPath<false> (left, right, leftSamples, rightSamples, leftWet, rightWet, numSamples);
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
        runPath<true> (left, right, otherDry[0], otherDry[1], otherWet[0], otherWet[1], numSamples);
        runPath<false> (left, right, leftSamples, rightSamples, leftWet, rightWet, numSamples);
        float* const clipped[] = { leftWet, rightWet, leftSamples, rightSamples };
        const float* const folded[] = { otherWet[0], otherWet[1], otherDry[0], otherDry[1] };
        fade.mix (clipped, folded, 4, numSamples);
    }

    RampedLowpass::processPair (left.hicut, right.hicut, leftWet, rightWet, numSamples);
    DcBlocker::processPair (left.dcBlocker, right.dcBlocker, leftWet, rightWet, numSamples);
    left.mix.blendSmoothly (leftSamples, leftWet, numSamples, left.gainLevel.load (std::memory_order_relaxed));
    right.mix.blendSmoothly (rightSamples, rightWet, numSamples, right.gainLevel.load (std::memory_order_relaxed));
}

template <bool fold>
void FoldBackerCore::runPath (FoldBackerCore& left, FoldBackerCore& right, float* leftSamples, float* rightSamples,
                              float* leftWet, float* rightWet, int numSamples) noexcept
{
    auto& shared = fold ? left.foldOversampler : left.clipOversampler;
    auto& leftShaper = left.shaperFor<fold>();
    auto& rightShaper = right.shaperFor<fold>();
    leftShaper.beginBlock ({ (double) left.blockThreshold, (double) left.blockBias });
    rightShaper.beginBlock ({ (double) right.blockThreshold, (double) right.blockBias });
    const int fastTotal = numSamples * shared.factor();
    for (int start = 0; start < numSamples; start += HalfBandOversampler::maxChunk)
    {
        const int count = std::min (HalfBandOversampler::maxChunk, numSamples - start);
        const int fastCount = count * shared.factor(), fastStart = start * shared.factor();
        shared.up (leftSamples + start, rightSamples + start, count);
        leftShaper.process (shared.upsampled (0), shared.shaped (0), fastStart, fastCount, fastTotal);
        rightShaper.process (shared.upsampled (1), shared.shaped (1), fastStart, fastCount, fastTotal);
        shared.down (leftWet + start, rightWet + start, leftSamples + start, rightSamples + start, count);
    }
    leftShaper.endBlock();
    rightShaper.endBlock();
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
