#pragma once

#include "dsp/FastSqrt.h"
#include "dsp/RampedValue.h"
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
// others let blendSmoothly apply them. nextBlock and blend keep the older
// law (the dry gain stepped once per block along a 0.0004 s ramp, the wet
// faded across one block) for the effects still built on it.
class WetDryBlend
{
public:
    static constexpr double dryRampSeconds = 0.0004;
    // Short enough to follow a knob at once, long enough that a jump end to
    // end of D/W, or of a make-up gain, stays far under hearing as a click.
    static constexpr double fadeSeconds = 0.01;

    struct BlockGains
    {
        float dry;      // one value for the whole block
        float wetStart; // wet gain of the block's first sample
        float wetStep;  // added after each sample
    };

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
        : wetGain (startWetGain), lastWetGain (startWetGain), wetFade (startWetGain)
    {
        dryGain.setValue (startDryGain);
        dryFade.setValue (startDryGain);
        setSampleRate (sampleRate);
    }

    // Any thread.
    void setMix (float knob) noexcept
    {
        setDryTarget (fastSqrt (1.0f - knob));
        setWetGain (fastSqrt (knob));
    }

    void setDryTarget (float gain) noexcept
    {
        dryGain.setValue (gain);
        dryFade.setValue (gain);
    }
    void setWetGain (float gain) noexcept { wetGain.store (gain, std::memory_order_relaxed); }

    // Prepare time: the dry gain takes the new ramp length and jumps to its
    // target; the wet gain jumps to where its fade was heading.
    void setSampleRate (double sampleRate) noexcept
    {
        dryGain.reset (sampleRate, dryRampSeconds);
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
        lastWetGain = gain;
        wetFade.setValue (gain);
        wetFade.jumpToTarget();
    }

    // Audio thread, once per block of numSamples > 0: steps the dry ramp and
    // moves the wet fade on to wetGain * makeUp.
    BlockGains nextBlock (int numSamples, float makeUp) noexcept
    {
        const float wetEnd = wetGain.load (std::memory_order_relaxed) * makeUp;
        const BlockGains gains { dryGain.getNextValue(), lastWetGain, (wetEnd - lastWetGain) / (float) numSamples };
        lastWetGain = wetEnd;
        return gains;
    }

    // Audio thread, once per block of numSamples > 0: both gains' straight
    // pieces for this block, the wet one heading for wetGain * makeUp.
    Fade nextFade (int numSamples, float makeUp) noexcept
    {
        wetFade.setValue (wetGain.load (std::memory_order_relaxed) * makeUp);
        const auto dry = dryFade.nextBlock (numSamples);
        return { dry, wetFade.nextBlock (numSamples) };
    }

    // Audio thread: output = output * dry + wet * (fade to wetGain * makeUp),
    // for one or two channels that share the fade and the dry step, on the
    // block-stepped law of nextBlock.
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

    // The same on the per-sample law of nextFade; at rest the bits are blend's.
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
        if (dryGain.isSmoothing())
            dryGain.getNextValue();
        lastWetGain = wetGain.load (std::memory_order_relaxed) * makeUp;
        dryFade.jumpToTarget();
        wetFade.setValue (lastWetGain);
        wetFade.jumpToTarget();
    }

private:
    static void blendChannel (float* output, const float* wet, int numSamples, const BlockGains& gains) noexcept
    {
        const float dry = gains.dry;
        // A resting wet gain lets the loop run four or eight samples at a
        // time; a fading one is added up sample by sample, as fades always are.
        if (gains.wetStep == 0.0f)
        {
            restingBlend (output, wet, numSamples, dry, gains.wetStart);
            return;
        }
        float wetGain = gains.wetStart;
        for (int i = 0; i < numSamples; ++i)
        {
            output[i] = output[i] * dry + wet[i] * wetGain;
            wetGain += gains.wetStep;
        }
    }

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

    // The block-stepped law of nextBlock.
    RampedValue dryGain { 0.0f };
    std::atomic<float> wetGain { 1.0f };
    float lastWetGain = 1.0f;
    // The per-sample law of nextFade and blend.
    SampleRamp dryFade { 0.0f };
    SampleRamp wetFade { 1.0f };
};
