#pragma once

#include "dsp/DcBlocker.h"
#include "dsp/HalfBandOversampler.h"
#include "dsp/MovingCurveShaper.h"
#include "dsp/RampedLowpass.h"
#include "dsp/RampedValue.h"
#include "dsp/SwitchFade.h"
#include "dsp/WetDryBlend.h"
#include "effects/ClipCurve.h"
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
    // Clipping's two corners need 8 times the host rate, folding, whose
    // corners come many times a cycle, 16: each is a path of its own.
    template <bool fold>
    MovingCurveShaper<ClipCurve<fold>>& shaperFor() noexcept
    {
        if constexpr (fold)
            return foldShaper;
        else
            return clipShaper;
    }

    // Runs one path for both sides: the input is shaped into wet and comes
    // back, unshaped but through the same filters, in place as the dry signal.
    template <bool fold>
    static void runPath (FoldBackerCore& left, FoldBackerCore& right, float* leftSamples,
                         float* rightSamples, float* leftWet, float* rightWet, int numSamples) noexcept;
    // Scratch channels: this side's wet signal, and the wet and dry signal of
    // the path being faded in or out while Fold switches.
    enum ScratchChannel { wetChannel, otherWetChannel, otherDryChannel, numScratchChannels };

    float sampleRate;
    std::atomic<float> gainLevel { 1.0f };
    std::atomic<bool> fold { false };
    std::atomic<float> biasSign { 1.0f };
    juce::AudioBuffer<float> scratch;
    WetDryBlend mix;
    RampedValue threshold { 0.0f };
    RampedValue bias { 0.0f };
    // This block's settings, read once for both paths.
    float blockThreshold = 0.0f, blockBias = 0.0f;
    RampedLowpass hicut;
    // Stereo: the left core's oversamplers and fold switch run both channels,
    // the right one's stay idle. The dry signal comes down through the same
    // filters, unshaped, so that it keeps in phase with the wet one and a
    // partial D/W does not comb.
    HalfBandOversampler clipOversampler, foldOversampler;
    // On: the folding path is heard. A switch starts the other path from
    // rest, lets it run unheard while its filters fill, then crossfades.
    SwitchFade foldFade;
    // False from a new rate until the first block: until then Fold jumps.
    bool heardAudio = false;
    MovingCurveShaper<ClipCurve<false>> clipShaper;
    MovingCurveShaper<ClipCurve<true>> foldShaper;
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
