#pragma once

#include "dsp/DcBlocker.h"
#include "dsp/HalfBandOversampler.h"
#include "dsp/MovingCurveShaper.h"
#include "dsp/RampedLowpass.h"
#include "dsp/RampedValue.h"
#include "dsp/WetDryBlend.h"
#include "effects/CoreEffectShell.h"
#include "effects/DriveCurve.h"

// One channel of the OverDrive: a blend with the rectified signal, driven into
// a sine shaper, then a hicut and D/W. The blend and the shaper run as one
// curve, oversampled and anti-aliased; a DC blocker after the hicut takes out
// the offset that rectifying puts into the wet signal.
class OverDriveCore
{
public:
    explicit OverDriveCore (float sampleRate);

    // Any thread.
    void setRect (float knob) noexcept;
    void setDrive (float knob) noexcept;
    void setHicut (float knob) noexcept;
    void setMix (float knob) noexcept { mix.setMix (knob); }

    // Prepare time.
    void setSampleRate (float newSampleRate) noexcept;
    void growScratch (int numSamples);

    // Audio thread.
    void reset() noexcept;
    // Both sides in one pass: the hicut filters are serial recursions, and
    // the two run side by side. Each side hears only its own input.
    static void processPair (OverDriveCore& left, OverDriveCore& right, float* leftSamples, float* rightSamples,
                             int numSamples) noexcept;
    // A silent block: controls move on, the filters forget, the audio is left alone.
    void skipSilentBlock() noexcept;

private:
    // The curve for this block, with the controls one ramp step on.
    DriveCurve nextCurve() noexcept;
    // Forgets the audio before: oversampling filters, shaper and DC blocker.
    void clearShaper() noexcept;

    float sampleRate;
    juce::AudioBuffer<float> scratch;
    WetDryBlend mix;
    RampedValue rectAmount { 0.0f };
    RampedValue drive { 0.0f };
    RampedLowpass hicut;
    // Stereo: the left core's runs both channels, the right one's stays idle.
    // The dry signal comes down through the same filters, unshaped, so that
    // it keeps in phase with the wet one and a partial D/W does not comb.
    HalfBandOversampler oversampler;
    // Crossfaded across the block from the last block's curve while Rect or Drive moves.
    MovingCurveShaper<DriveCurve> shaper;
    DcBlocker dcBlocker;
};

// Type 17, "OverDrive": Rect, Drive, Hicut, D/W.
class ZuOverDriveProcessor final : public CorePairEffect<OverDriveCore>
{
public:
    ZuOverDriveProcessor() { initialise(); }

    void setParameter (int index, float value) override;
    void reset() override;

private:
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;
};
