#pragma once

#include <cmath>

// First-order DC blocker; the 0.995 pole puts the corner near 35 Hz at
// 44.1 kHz, low enough to leave bass alone while draining offsets that
// feedback paths and asymmetric shapers build up. Other rates move the pole
// so that the corner stays near 35 Hz.
class DcBlocker
{
public:
    // Gain at Nyquist, 2 / (1 + pole), at its largest at 44.1 kHz and below:
    // the blocker lifts the highs a little. A feedback loop through it must
    // stay at or below 1 / peakGain overall, or the top of the spectrum grows
    // on every pass.
    static constexpr float peakGain = 2.0f / 1.995f;

    // Prepare time. Rates below 44.1 kHz keep the 44.1 kHz pole, so that
    // peakGain stays an upper bound.
    void setSampleRate (float sampleRate) noexcept
    {
        pole = sampleRate > voicedRate
                   ? (float) std::pow ((double) voicedPole, (double) voicedRate / (double) sampleRate)
                   : voicedPole;
    }

    // Prepare time: a corner of its own instead of the voiced one, for a
    // signal path (not a feedback loop) that must keep its lowest bass. A
    // lower corner only lowers the gain at Nyquist, so peakGain still holds.
    void setCorner (float cornerHz, float sampleRate) noexcept
    {
        pole = (float) std::exp (-2.0 * 3.141592653589793 * (double) cornerHz / (double) sampleRate);
    }

    void reset() noexcept
    {
        previousInput = 0.0f;
        previousOutput = 0.0f;
    }

    float process (float x) noexcept
    {
        const float y = x - previousInput + pole * previousOutput;
        previousInput = x;
        previousOutput = y;
        return y;
    }

    // A stereo pair's blockers over their two channels, in place. The states
    // are held in locals: the samples could alias them, and a store and
    // reload on every sample would lengthen each recursion step.
    static void processPair (DcBlocker& left, DcBlocker& right, float* leftSamples, float* rightSamples,
                             int numSamples) noexcept
    {
        DcBlocker l = left, r = right;
        for (int i = 0; i < numSamples; ++i)
        {
            leftSamples[i] = l.process (leftSamples[i]);
            rightSamples[i] = r.process (rightSamples[i]);
        }
        left = l;
        right = r;
    }

private:
    static constexpr float voicedRate = 44100.0f;
    static constexpr float voicedPole = 0.995f;

    float pole = voicedPole;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;
};
