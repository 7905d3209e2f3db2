#pragma once

#include "dsp/FastSqrt.h"
#include "dsp/RampedValue.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

// The D/W knob of the distortion, dynamics and modulation effects: an
// equal-power crossfade on the fastSqrt law, so the centre position is 0.75
// on each side.
// The dry gain steps once per block along a 0.0004 s ramp; the wet gain
// (with any make-up gain folded in) fades sample by sample across each block
// from where the previous block ended, so moving D/W or Gain never clicks.
// Effects that fuse the mix into their own sample loop take the block's gains
// from nextBlock; the others let blend apply them.
class WetDryBlend
{
public:
    static constexpr double dryRampSeconds = 0.0004;

    struct BlockGains
    {
        float dry;      // one value for the whole block
        float wetStart; // wet gain of the block's first sample
        float wetStep;  // added after each sample
    };

    // A new blend is fully wet with the dry gain at 0; the editor's D/W follows.
    explicit WetDryBlend (float sampleRate) noexcept { setSampleRate (sampleRate); }

    // A blend that starts elsewhere, with its wet fade resting at the start gain.
    WetDryBlend (float sampleRate, float startDryGain, float startWetGain) noexcept
        : wetGain (startWetGain), lastWetGain (startWetGain)
    {
        dryGain.setValue (startDryGain);
        setSampleRate (sampleRate);
    }

    // Any thread.
    void setMix (float knob) noexcept
    {
        setDryTarget (fastSqrt (1.0f - knob));
        setWetGain (fastSqrt (knob));
    }

    void setDryTarget (float gain) noexcept { dryGain.setValue (gain); }
    void setWetGain (float gain) noexcept { wetGain.store (gain, std::memory_order_relaxed); }

    // Prepare time: the dry ramp takes the new length and jumps to its target.
    void setSampleRate (double sampleRate) noexcept { dryGain.reset (sampleRate, dryRampSeconds); }

    // Back to fully wet with no wet fade pending.
    void resetToWet() noexcept
    {
        lastWetGain = 1.0f;
        setMix (1.0f);
    }

    // Audio thread: where the next block's wet fade starts.
    void setLastWetGain (float gain) noexcept { lastWetGain = gain; }

    // Audio thread, once per block of numSamples > 0: steps the dry ramp and
    // moves the wet fade on to wetGain * makeUp.
    BlockGains nextBlock (int numSamples, float makeUp) noexcept
    {
        const float wetEnd = wetGain.load (std::memory_order_relaxed) * makeUp;
        const BlockGains gains { dryGain.getNextValue(), lastWetGain, (wetEnd - lastWetGain) / (float) numSamples };
        lastWetGain = wetEnd;
        return gains;
    }

    // Audio thread: output = output * dry + wet * (fade to wetGain * makeUp),
    // for one or two channels that share the fade and the dry step.
    // One pass per channel, with the same roundings as scaling the wet, the
    // output, and adding them in passes of their own. The wet is left as it is.
    void blend (float* const* output, float* const* wet, int numChannels, int numSamples, float makeUp) noexcept
    {
        const BlockGains gains = nextBlock (numSamples, makeUp);
        for (int channel = 0; channel < numChannels; ++channel)
            blendChannel (output[channel], wet[channel], numSamples, gains);
    }

    void blend (float* output, float* wet, int numSamples, float makeUp) noexcept
    {
        blend (&output, &wet, 1, numSamples, makeUp);
    }

    // A block the effect leaves untouched (silence) still moves the dry ramp
    // on and lands the wet fade, so no fade is left over for the audio after.
    void skipBlock (float makeUp) noexcept
    {
        if (dryGain.isSmoothing())
            dryGain.getNextValue();
        lastWetGain = wetGain.load (std::memory_order_relaxed) * makeUp;
    }

private:
    static void blendChannel (float* output, const float* wet, int numSamples, const BlockGains& gains) noexcept
    {
        const float dry = gains.dry;
        // A resting wet gain lets the loop run four or eight samples at a
        // time; a fading one is added up sample by sample, as fades always are.
        if (gains.wetStep == 0.0f)
        {
            const float wetGain = gains.wetStart;
            for (int i = 0; i < numSamples; ++i)
                output[i] = output[i] * dry + wet[i] * wetGain;
            return;
        }
        float wetGain = gains.wetStart;
        for (int i = 0; i < numSamples; ++i)
        {
            output[i] = output[i] * dry + wet[i] * wetGain;
            wetGain += gains.wetStep;
        }
    }

    RampedValue dryGain { 0.0f };
    std::atomic<float> wetGain { 1.0f };
    float lastWetGain = 1.0f;
};
