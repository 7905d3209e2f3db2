#pragma once

#include "dsp/FastSqrt.h"
#include "dsp/SampleRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

// The D/W knob of the distortion, dynamics and modulation effects: an
// equal-power crossfade on the fastSqrt law, so the centre position is 0.75
// on each side.
// Both gains (the wet one with any make-up gain folded in) move sample by
// sample along straight ramps of fadeSeconds, whatever the block size, so
// moving D/W or Gain leaves no step and no staircase. Effects that fuse the
// mix into their own sample loop take the block's gains from nextFade; the
// others let blendSmoothly apply them.
class WetDryBlend
{
public:
    // Short enough to follow a knob at once, long enough that a jump end to
    // end of D/W, or of a make-up gain, stays far under hearing as a click.
    static constexpr double fadeSeconds = 0.01;

    // Both gains' pieces of their per-sample ramps for one block.
    struct Fade
    {
        SampleRamp::Piece dry, wet;

        bool rests() const noexcept { return dry.rests() && wet.rests(); }
    };

    // A new blend is fully wet with the dry gain at 0; the editor's D/W follows.
    explicit WetDryBlend (float sampleRate) noexcept { setSampleRate (sampleRate); }

    // A blend that starts elsewhere, with its wet fade resting at the start gain.
    WetDryBlend (float sampleRate, float startDryGain, float startWetGain) noexcept
        : wetGain (startWetGain), wetFade (startWetGain)
    {
        dryFade.setValue (startDryGain);
        setSampleRate (sampleRate);
    }

    // Any thread.
    void setMix (float knob) noexcept
    {
        setDryTarget (fastSqrt (1.0f - knob));
        setWetGain (fastSqrt (knob));
    }

    void setDryTarget (float gain) noexcept { dryFade.setValue (gain); }
    void setWetGain (float gain) noexcept { wetGain.store (gain, std::memory_order_relaxed); }

    // Prepare time: both gains take the new ramp length and jump to their
    // targets.
    void setSampleRate (double sampleRate) noexcept
    {
        dryFade.reset (sampleRate, fadeSeconds);
        wetFade.reset (sampleRate, fadeSeconds);
    }

    // Back to fully wet with no wet fade pending.
    void resetToWet() noexcept
    {
        setLastWetGain (1.0f);
        setMix (1.0f);
    }

    // Audio thread: where the next block's wet fade starts.
    void setLastWetGain (float gain) noexcept
    {
        wetFade.setValue (gain);
        wetFade.jumpToTarget();
    }

    // Audio thread, once per block of numSamples > 0: both gains' straight
    // pieces for this block, the wet one heading for wetGain * makeUp.
    Fade nextFade (int numSamples, float makeUp) noexcept
    {
        wetFade.setValue (wetGain.load (std::memory_order_relaxed) * makeUp);
        const auto dry = dryFade.nextBlock (numSamples);
        return { dry, wetFade.nextBlock (numSamples) };
    }

    // Audio thread: output = output * dry + wet * wetGain * makeUp, both gains
    // on their ramps, for one or two channels; the wet is left as it is.
    void blendSmoothly (float* const* output, float* const* wet, int numChannels, int numSamples, float makeUp) noexcept
    {
        const Fade fade = nextFade (numSamples, makeUp);
        for (int channel = 0; channel < numChannels; ++channel)
            blendChannel (output[channel], wet[channel], numSamples, fade);
    }

    void blendSmoothly (float* output, float* wet, int numSamples, float makeUp) noexcept
    {
        blendSmoothly (&output, &wet, 1, numSamples, makeUp);
    }

    // A block the effect leaves untouched (silence) still moves the dry ramp
    // on and lands the wet fade, so no fade is left over for the audio after.
    void skipBlock (float makeUp) noexcept
    {
        dryFade.jumpToTarget();
        wetFade.setValue (wetGain.load (std::memory_order_relaxed) * makeUp);
        wetFade.jumpToTarget();
    }

private:
    static void blendChannel (float* output, const float* wet, int numSamples, const Fade& fade) noexcept
    {
        if (fade.rests())
        {
            restingBlend (output, wet, numSamples, fade.dry.start, fade.wet.start);
            return;
        }
        float dry = fade.dry.start, wetGain = fade.wet.start;
        for (int i = 0; i < numSamples; ++i)
        {
            output[i] = output[i] * dry + wet[i] * wetGain;
            dry = fade.dry.after (dry, i);
            wetGain = fade.wet.after (wetGain, i);
        }
    }

    static void restingBlend (float* output, const float* wet, int numSamples, float dry, float wetGain) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = output[i] * dry + wet[i] * wetGain;
    }

    std::atomic<float> wetGain { 1.0f };
    SampleRamp dryFade { 0.0f };
    SampleRamp wetFade { 1.0f };
};
