#pragma once

#include "dsp/LinearGainFade.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <atomic>
#include <cmath>

// A control that moves to a new target in a straight line, sample by sample,
// over a fixed time whatever the block size: a knob jump leaves neither a
// step nor a staircase at block edges. The target crosses threads as one
// atomic float; the ramp itself belongs to the audio thread.
//
// Each block gets one straight piece of the line (its first sample's value
// and the step after each sample), so sample loops only add. A ramp whose
// end falls inside a block is stretched to end with that block, as the
// block-wise fades do, and the next block starts exactly on the target: at
// rest the value is the target itself, with the bits a plain gain has.
class SampleRamp
{
public:
    struct Piece
    {
        float start; // value at the block's first sample
        float step;  // added after each sample; 0 at rest

        bool rests() const noexcept { return step == 0.0f; }
        float valueAt (int sample) const noexcept { return start + step * (float) sample; }
    };

    explicit SampleRamp (float initialValue = 0.0f) noexcept
        : target (initialValue), current (initialValue), heading (initialValue)
    {
    }

    // Any thread.
    void setValue (float newTarget) noexcept { target.store (newTarget, std::memory_order_relaxed); }
    float getTargetValue() const noexcept { return target.load (std::memory_order_relaxed); }

    // Prepare time: new ramp length; the value jumps to its target.
    void reset (double sampleRate, double rampSeconds) noexcept
    {
        rampSamples = std::max (1, (int) std::floor (rampSeconds * sampleRate));
        jumpToTarget();
    }

    // Audio thread: no ramp, the value at its target from the next sample on.
    void jumpToTarget() noexcept
    {
        current = heading = getTargetValue();
        remaining = 0;
    }

    // Audio thread, once per block of numSamples > 0.
    Piece nextBlock (int numSamples) noexcept
    {
        const float newTarget = getTargetValue();
        if (newTarget != heading)
        {
            heading = newTarget;
            remaining = rampSamples;
        }
        if (remaining <= 0)
            return { current, 0.0f };

        const Piece piece { current, (heading - current) / (float) std::max (remaining, numSamples) };
        remaining -= numSamples;
        current = remaining <= 0 ? heading : current + piece.step * (float) numSamples;
        return piece;
    }

    float getCurrentValue() const noexcept { return current; }
    bool isSmoothing() const noexcept { return remaining > 0 || getTargetValue() != heading; }

    // Audio thread: the block scaled by this ramp (one or two channels; the
    // second may be null). At rest, a plain gain: 1 leaves the samples alone
    // and 0 clears them.
    void applyGain (float* first, float* second, int numSamples) noexcept
    {
        applyPiece (nextBlock (numSamples), first, second, numSamples);
    }

    static void applyPiece (const Piece& piece, float* first, float* second, int numSamples) noexcept
    {
        for (auto* data : { first, second })
        {
            if (data == nullptr)
                continue;
            if (! piece.rests())
                applyLinearGainFade (data, numSamples, piece.start, piece.step);
            else if (piece.start == 0.0f)
                juce::FloatVectorOperations::clear (data, numSamples);
            else if (piece.start != 1.0f)
                juce::FloatVectorOperations::multiply (data, piece.start, numSamples);
        }
    }

private:
    std::atomic<float> target;
    float current;  // value at the next block's first sample
    float heading;  // the target the ramp runs to
    int remaining = 0;
    int rampSamples = 1;
};
