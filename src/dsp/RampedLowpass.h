#pragma once

#include "dsp/OnePoleTpt.h"
#include "dsp/RampedValue.h"

#include <algorithm>

// The "Hicut" stage of the distortion effects: a one-pole low-pass whose
// cutoff glides to the knob's target, one ramp step per block, spread over
// the block in short runs. The state is never cleared by a cutoff move, so
// sweeping the knob does not click.
class RampedLowpass
{
public:
    static constexpr double rampSeconds = 0.0004;

    // The cutoff starts at startHz and ramps towards targetHz over the first
    // blocks, so a new effect opens up from a low cutoff instead of clicking in.
    RampedLowpass (float sampleRate, float startHz, float targetHz) noexcept
        : cutoffHz (startHz)
    {
        cutoffHz.reset (sampleRate, rampSeconds);
        cutoffHz.setValue (targetHz);
        filter.setCutoff (startHz);
        filter.setSampleRate (sampleRate);
    }

    // Any thread.
    void setCutoffTarget (float hz) noexcept { cutoffHz.setValue (hz); }

    // Prepare time: the ramp jumps to its target, and the filter takes that
    // cutoff too, so a rate change in mid-ramp cannot strand the filter at a
    // cutoff the knob no longer shows.
    void setSampleRate (float sampleRate) noexcept
    {
        cutoffHz.reset (sampleRate, rampSeconds);
        filter.setCutoff (cutoffHz.getCurrentValue());
        filter.setSampleRate (sampleRate);
    }

    // Audio thread, once per block.
    void advanceCutoff() noexcept
    {
        if (cutoffHz.isSmoothing())
            filter.setCutoff (cutoffHz.getNextValue());
    }

    // Two sides, the cutoff stepped on each, the filters in one loop (see
    // OnePoleTpt::processLowpassPair).
    static void processPair (RampedLowpass& left, RampedLowpass& right, float* leftData, float* rightData,
                             int numSamples) noexcept
    {
        if (! (left.cutoffHz.isSmoothing() || right.cutoffHz.isSmoothing()))
        {
            OnePoleTpt::processLowpassPair (left.filter, right.filter, leftData, rightData, numSamples);
            return;
        }

        // A whole block's step at once would leave a step in the sound.
        const float leftFrom = left.cutoffHz.getCurrentValue(), rightFrom = right.cutoffHz.getCurrentValue();
        const float leftTo = left.cutoffHz.getNextValue(), rightTo = right.cutoffHz.getNextValue();
        for (int start = 0; start < numSamples; start += glideRunLength)
        {
            const int count = std::min (glideRunLength, numSamples - start);
            const float along = (float) (start + count) / (float) numSamples;
            left.filter.setCutoff (start + count >= numSamples ? leftTo : leftFrom + (leftTo - leftFrom) * along);
            right.filter.setCutoff (start + count >= numSamples ? rightTo : rightFrom + (rightTo - rightFrom) * along);
            OnePoleTpt::processLowpassPair (left.filter, right.filter, leftData + start, rightData + start, count);
        }
    }

    void clear() noexcept { filter.reset(); }

private:
    static constexpr int glideRunLength = 4;

    RampedValue cutoffHz;
    OnePoleTpt filter;
};
