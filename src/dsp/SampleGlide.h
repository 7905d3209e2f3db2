#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>

// A control that a parameter thread sets and the audio thread glides to in a
// straight line, one step per sample, over a fixed time. For the values that
// place a swept delay or tune a filter: stepped once per block they would
// tick at every block start, and how long a move took would depend on the
// host's block size. A glide takes the same samples whatever the blocks.
//
// The target crosses threads as one atomic float and is picked up at block
// starts. Each value is worked out from the target and the steps left rather
// than summed, so a glide ends exactly on its target and a sample's value
// does not depend on where the blocks were cut.
class SampleGlide
{
public:
    explicit SampleGlide (float initialValue = 0.0f) noexcept
        : target (initialValue), glideTarget (initialValue)
    {
    }

    // Any thread.
    void setValue (float newTarget) noexcept { target.store (newTarget, std::memory_order_relaxed); }
    float getTargetValue() const noexcept { return target.load (std::memory_order_relaxed); }

    // Prepare time: the new glide length, and the value jumps to its target.
    void reset (double sampleRate, double seconds) noexcept
    {
        length = std::max (1, (int) std::floor (seconds * sampleRate));
        jumpToTarget();
    }

    // Audio thread: no glide, the value is the target from the next sample on.
    void jumpToTarget() noexcept
    {
        glideTarget = getTargetValue();
        remaining = 0;
        step = 0.0f;
    }

    // The glide over one block, held in locals by the sample loops.
    class Run
    {
    public:
        // The value of the block's sample i (0 for its first).
        float at (int i) const noexcept { return end - step * (float) std::max (0, remaining - 1 - i); }

        // Values of samples from, from + 1, ... into out.
        void fill (float* out, int from, int numSamples) const noexcept
        {
            if (remaining <= from)
            {
                std::fill (out, out + numSamples, end);
                return;
            }
            for (int i = 0; i < numSamples; ++i)
                out[i] = at (from + i);
        }

        // True when every sample of the block has the same value.
        bool isSteady() const noexcept { return remaining == 0; }
        // True when sample i and every one after it are at the target.
        bool isSteadyFrom (int i) const noexcept { return remaining <= i; }
        float target() const noexcept { return end; }

    private:
        friend class SampleGlide;
        float end, step;
        int remaining;
    };

    // Audio thread, at a block start: a target that moved starts a new glide
    // of the full length from wherever the value is.
    Run startBlock() noexcept
    {
        const float latest = getTargetValue();
        if (latest != glideTarget)
        {
            const float current = glideTarget - step * (float) remaining;
            glideTarget = latest;
            remaining = length;
            step = (latest - current) / (float) length;
        }
        Run run;
        run.end = glideTarget;
        run.step = step;
        run.remaining = remaining;
        return run;
    }

    // Audio thread, after a block of numSamples.
    void finishBlock (int numSamples) noexcept
    {
        remaining = std::max (0, remaining - numSamples);
        if (remaining == 0)
            step = 0.0f;
    }

    float getCurrentValue() const noexcept { return glideTarget - step * (float) remaining; }

private:
    std::atomic<float> target;
    float glideTarget;
    float step = 0.0f;
    int remaining = 0;
    int length = 1;
};
