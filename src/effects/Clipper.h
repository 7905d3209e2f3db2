#pragma once

#include <vector>

#include "dsp/AntiderivativeShaper.h"
#include "dsp/DcBlocker.h"
#include "dsp/HalfBandOversampler.h"
#include "dsp/RampedLowpass.h"
#include "dsp/RampedValue.h"
#include "dsp/WetDryBlend.h"
#include "effects/CoreEffectShell.h"

#include <atomic>

// One channel of the Clipper: DC bias on everything above -40 dB, a hard clip
// or a triangular fold-back at a symmetric threshold, a hicut, then D/W.
// Bias and shaper run as one curve, oversampled and anti-aliased; a DC
// blocker after the hicut takes out the offset the bias leaves in the wet
// signal, while the asymmetric clipping it causes stays.
class FoldBackerCore
{
public:
    explicit FoldBackerCore (float sampleRate);

    // Any thread.
    void setThreshold (float knob) noexcept;
    void setBias (float knob) noexcept;
    void setHicut (float knob) noexcept;
    void setGain (float knob) noexcept;
    void setMix (float knob) noexcept { mix.setMix (knob); }
    void setFold (bool on) noexcept { fold.store (on, std::memory_order_relaxed); }
    void setBiasInverted (bool inverted) noexcept { biasSign.store (inverted ? -1.0f : 1.0f, std::memory_order_relaxed); }

    // Prepare time.
    void setSampleRate (float newSampleRate) noexcept;
    void growScratch (int numSamples);

    // Audio thread.
    void reset() noexcept;
    // Both sides in one pass: the hicut filters are serial recursions, and
    // the two run side by side. Each side hears only its own input.
    static void processPair (FoldBackerCore& left, FoldBackerCore& right, float* leftSamples, float* rightSamples,
                             int numSamples) noexcept;

private:
    // One channel of the oversampler's upsampled signal into its shaped one.
    void shapeUpsampled (HalfBandOversampler& oversampler, int channel, float threshold, float bias, bool folding,
                         int numSamples) noexcept;
    static void shapeWith (AntiderivativeShaper& shaper, float threshold, float bias, bool folding, const float* in,
                           float* out, int numSamples) noexcept;
    // Whether the curve differs from the last block's; then the block is
    // shaped both ways and crossfaded (fadeFromPreviousCurve), since a curve
    // that steps at block edges clicks.
    bool curveMoves (float threshold, float bias, bool folding) noexcept;
    void fadeFromPreviousCurve (const float* in, float* shaped, int fastStart, int fastCount, float fastTotal) noexcept;
    void endCurve (float threshold, float bias, bool folding) noexcept;

    float sampleRate;
    std::atomic<float> gainLevel { 1.0f };
    std::atomic<bool> fold { false };
    std::atomic<float> biasSign { 1.0f };
    juce::AudioBuffer<float> scratch;
    WetDryBlend mix;
    RampedValue threshold { 0.0f };
    RampedValue bias { 0.0f };
    RampedLowpass hicut;
    // Stereo: the left core's runs both channels, the right one's stays idle.
    // The dry signal comes down through the same filters, unshaped, so that
    // it keeps in phase with the wet one and a partial D/W does not comb.
    HalfBandOversampler oversampler;
    AntiderivativeShaper shaper;
    AntiderivativeShaper previousShaper;
    std::vector<float> previousShaped;
    float previousThreshold = 0.0f, previousBias = 0.0f;
    bool previousFold = false, curveKnown = false;
    DcBlocker dcBlocker;
};

// Type 15, "Clipper": Thresh, Bias, Hicut, Gain, D/W; Button1 Fold, Button2 inverts the bias.
class ZuFoldBackerProcessor final : public CorePairEffect<FoldBackerCore>
{
public:
    ZuFoldBackerProcessor() { initialise(); }

    void setParameter (int index, float value) override;
    void reset() override;

private:
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override
    {
        processEachSide (buffer, numSamples);
    }
};
