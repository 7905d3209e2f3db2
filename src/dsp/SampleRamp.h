#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <atomic>
#include <cmath>

// A control that moves to a new target in a straight line, sample by sample,
// over a fixed time whatever the block size: a knob jump leaves neither a
// step nor a staircase at block edges. The target crosses threads as one
// atomic float; the ramp itself belongs to the audio thread.
//
// Each block gets its piece of the line: the first sample's value, the step
// added after each sample while the ramp runs, and the target it holds from
// the ramp's last sample on. The ramp carries on from the very value the
// sample loops reach, so however a host cuts the stream into blocks, every
// sample gets the same bits. At rest the value is the target itself, with
// the bits a plain gain has.
class SampleRamp
{
public:
    struct Piece
    {
        float start;  // value at the block's first sample
        float step;   // added after each sample while the ramp runs
        int length;   // samples of the block the ramp runs for; 0 at rest
        float end;    // the target, held from sample `length` on

        bool rests() const noexcept { return length == 0; }
        // The value after `value`, which was that of the block's sample i.
        float after (float value, int i) const noexcept { return i + 1 < length ? value + step : end; }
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
            step = (heading - current) / (float) rampSamples;
        }
        if (remaining <= 0)
            return { current, 0.0f, 0, current };

        const Piece piece { current, step, std::min (remaining, numSamples), heading };
        if (remaining > numSamples)
            for (int i = 0; i < numSamples; ++i)
                current += step;
        else
            current = heading;
        remaining -= numSamples;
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
            {
                float gain = piece.start;
                for (int i = 0; i < numSamples; ++i)
                {
                    data[i] *= gain;
                    gain = piece.after (gain, i);
                }
            }
            else if (piece.start == 0.0f)
            {
                juce::FloatVectorOperations::clear (data, numSamples);
            }
            else if (piece.start != 1.0f)
            {
                juce::FloatVectorOperations::multiply (data, piece.start, numSamples);
            }
        }
    }

    // A switch between two versions of one signal without a click: data
    // moves towards incoming by the share this piece gives each sample.
    static void crossfade (float* data, const float* incoming, int numSamples, const Piece& share) noexcept
    {
        float amount = share.start;
        for (int i = 0; i < numSamples; ++i)
        {
            data[i] += amount * (incoming[i] - data[i]);
            amount = share.after (amount, i);
        }
    }

private:
    std::atomic<float> target;
    float current;  // value at the next block's first sample
    float heading;  // the target the ramp runs to
    float step = 0.0f;
    int remaining = 0;
    int rampSamples = 1;
};
