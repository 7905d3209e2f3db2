#pragma once

#include "dsp/WetDryBlend.h"

#include <atomic>
#include <cmath>

// The "D/W" and "Gain" knobs of Ring Mod, Formant, Freq Shift and Pitch Shift:
// the plug-in's usual dry/wet blend with the Gain knob's make-up gain folded
// into the wet fade. These effects apply the block's gains inside their own
// sample loops, so they take them from nextFade rather than calling
// blendSmoothly.
//
// Setters may run on a parameter thread; nextFade belongs to the audio thread.
class SpectralMix
{
public:
    using Fade = WetDryBlend::Fade;

    // Any thread.
    void setMixKnob (float knob) noexcept { blend.setMix (knob); }

    // Make-up gain of the wet path, 0 to +12 dB.
    void setGainKnob (float knob) noexcept { setGainLevel ((float) std::pow (10.0, 12.0 * knob * 0.05)); }

    void setDryTarget (float gain) noexcept { blend.setDryTarget (gain); }
    void setWetGain (float gain) noexcept { blend.setWetGain (gain); }
    void setGainLevel (float gain) noexcept { gainLevel.store (gain, std::memory_order_relaxed); }

    // Prepare/audio thread: new ramp length for both gains, which jump to their targets.
    void setRampSampleRate (double sampleRate) noexcept { blend.setSampleRate (sampleRate); }

    // Audio thread: where the next block's wet fade starts.
    void setLastWetGain (float gain) noexcept { blend.setLastWetGain (gain); }

    // Audio thread, once per block of numSamples > 0: both gains ramped per sample.
    Fade nextFade (int numSamples) noexcept
    {
        return blend.nextFade (numSamples, gainLevel.load (std::memory_order_relaxed));
    }

private:
    // Fully wet, dry at 0, until the owning effect sets its own start and
    // its real rate before the first block.
    WetDryBlend blend { 44100.0f };
    std::atomic<float> gainLevel { 1.0f };
};
