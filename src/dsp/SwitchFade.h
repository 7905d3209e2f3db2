#pragma once

#include <algorithm>
#include <cmath>

// An on/off switch heard as a short crossfade instead of a step: the "on"
// side's gain follows a raised cosine from 0 to 1 (the other side gets the
// rest), whose smooth ends leave nothing above the band of the music itself.
// A new target may first wait a number of samples (a path that needs time to
// fill, such as a look-ahead line, is kept silent until it holds audio).
// At rest the gain is exactly 0 or 1, so owners take their plain paths then.
// Audio thread only.
class SwitchFade
{
public:
    // Long enough that a step of the full level is far below the music
    // (about -90 dB above 5 kHz on a low tone), short enough not to be heard
    // as a fade.
    static constexpr double fadeSeconds = 0.01;
    // How long a path that was resting (an effect frozen, or fresh from a
    // reset) first runs unheard, so its delay lines hold the present signal
    // rather than the past or silence when it comes in: longer than the
    // modulated delays of the chorus-like effects.
    static constexpr double resumeSeconds = 0.03;

    void prepare (double sampleRate) noexcept
    {
        resumeLength = std::max (0, (int) (sampleRate * resumeSeconds));
        const int newLength = std::max (1, (int) (sampleRate * fadeSeconds));
        if (newLength == length)
            return;
        // Keep the same progress when the rate changes mid-fade.
        position = (int) ((long long) position * newLength / length);
        length = newLength;
    }

    // Starts moving towards `on` after `waitSamples`; the same target again
    // changes nothing.
    void setTarget (bool on, int waitSamples = 0) noexcept
    {
        if (on == target)
            return;
        target = on;
        wait = std::max (0, waitSamples);
    }

    void jumpTo (bool on) noexcept
    {
        target = on;
        position = on ? length : 0;
        wait = 0;
    }

    bool getTarget() const noexcept { return target; }
    // Still holding before it starts to move: the side it moves to is unheard.
    bool isWaiting() const noexcept { return wait > 0; }
    bool isMoving() const noexcept { return position != (target ? length : 0); }
    bool isFullyOn() const noexcept { return target && position == length; }
    bool isFullyOff() const noexcept { return ! target && position == 0; }
    int getResumeLength() const noexcept { return resumeLength; }

    // The "on" side's gain for the next sample; advances the fade.
    float next() noexcept
    {
        if (wait > 0)
            --wait;
        else if (target)
            position = std::min (length, position + 1);
        else
            position = std::max (0, position - 1);
        return gainAt (position, length);
    }

    // Gains of the "on" side for the next numSamples samples.
    void fill (float* gains, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            gains[i] = next();
    }

    // offSide[c][i] becomes offSide * (1 - g) + onSide * g, channel by
    // channel; the fade advances once per sample.
    void mix (float* const* offSide, const float* const* onSide, int numChannels, int numSamples) noexcept
    {
        blend (offSide, onSide, offSide, numChannels, numSamples);
    }

    // The same blend, written into the "on" side instead.
    void mixIntoOnSide (const float* const* offSide, float* const* onSide, int numChannels, int numSamples) noexcept
    {
        blend (offSide, onSide, onSide, numChannels, numSamples);
    }

    // Multiplies by the "off" side's gain, 1 - g: a fade to or from silence.
    void applyOffGain (float* const* channels, int numChannels, int numSamples) noexcept
    {
        const int startPosition = position, startWait = wait;
        for (int channel = 0; channel < numChannels; ++channel)
        {
            position = startPosition;
            wait = startWait;
            float* data = channels[channel];
            for (int i = 0; i < numSamples; ++i)
                data[i] *= 1.0f - next();
        }
        if (numChannels == 0)
            for (int i = 0; i < numSamples; ++i)
                next();
    }

    static float gainAt (int position, int length) noexcept
    {
        if (position <= 0)
            return 0.0f;
        if (position >= length)
            return 1.0f;
        const double pi = 3.14159265358979323846;
        return (float) (0.5 - 0.5 * std::cos (pi * (double) position / (double) length));
    }

private:
    void blend (const float* const* offSide, const float* const* onSide, float* const* out, int numChannels,
                int numSamples) noexcept
    {
        const int startPosition = position, startWait = wait;
        for (int channel = 0; channel < numChannels; ++channel)
        {
            position = startPosition;
            wait = startWait;
            const float* off = offSide[channel];
            const float* on = onSide[channel];
            float* result = out[channel];
            for (int i = 0; i < numSamples; ++i)
            {
                const float g = next();
                result[i] = off[i] + g * (on[i] - off[i]);
            }
        }
        if (numChannels == 0)
            for (int i = 0; i < numSamples; ++i)
                next();
    }

    int length = 441;
    int resumeLength = 1323;
    int position = 0;
    int wait = 0;
    bool target = false;
};
