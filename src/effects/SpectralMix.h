#pragma once

#include "dsp/FastSqrt.h"
#include "dsp/RampedValue.h"

#include <atomic>
#include <cmath>

// The "D/W" and "Gain" knobs of Ring Mod, Formant, Freq Shift and Pitch Shift,
// built on the plug-in's dry/wet law: equal-power through fastSqrt, so the
// centre position gives 0.75 on both sides. The dry gain glides once per
// block; the wet gain (mix times make-up gain) moves linearly across each
// block from where the previous block ended, the first sample at the start
// gain, as the framework's gain ramp does. Neither knob can click.
//
// Setters may run on a parameter thread; nextBlock belongs to the audio thread.
class SpectralMix
{
public:
    static constexpr double dryRampSeconds = 0.0004;

    struct BlockGains
    {
        float dry;      // one value for the whole block
        float wetStart; // wet gain of the block's first sample
        float wetStep;  // added after each sample
    };

    // Any thread.
    void setMixKnob (float knob) noexcept
    {
        dryGain.setValue (fastSqrt (1.0f - knob));
        setWetGain (fastSqrt (knob));
    }

    // Make-up gain of the wet path, 0 to +12 dB.
    void setGainKnob (float knob) noexcept { setGainLevel ((float) std::pow (10.0, 12.0 * knob * 0.05)); }

    void setDryTarget (float gain) noexcept { dryGain.setValue (gain); }
    void setWetGain (float gain) noexcept { wetGain.store (gain, std::memory_order_relaxed); }
    void setGainLevel (float gain) noexcept { gainLevel.store (gain, std::memory_order_relaxed); }

    // Prepare/audio thread: new ramp length for the dry gain, which jumps to its target.
    void setRampSampleRate (double sampleRate) noexcept { dryGain.reset (sampleRate, dryRampSeconds); }

    // Audio thread: where the next block's wet ramp starts.
    void setLastWetGain (float gain) noexcept { lastWetGain = gain; }

    // Audio thread, once per block of numSamples > 0.
    BlockGains nextBlock (int numSamples) noexcept
    {
        const float wetEnd = wetGain.load (std::memory_order_relaxed) * gainLevel.load (std::memory_order_relaxed);
        const BlockGains gains { dryGain.getNextValue(), lastWetGain, (wetEnd - lastWetGain) / (float) numSamples };
        lastWetGain = wetEnd;
        return gains;
    }

private:
    // A new mix is fully wet, dry at 0: each effect sets its own start.
    RampedValue dryGain { 0.0f };
    std::atomic<float> wetGain { 1.0f };
    std::atomic<float> gainLevel { 1.0f };
    float lastWetGain = 1.0f;
};
