#pragma once

#include <cmath>

// One-pole envelope follower: a time in milliseconds and a sample rate give
// the per-sample coefficient of y = (y - x) * coefficient + x.
// The base law is the analogue RC one (the distance falls to 1/e in `time`);
// subclasses may swap the law by overriding recompute().
// Prepare time only: the audio thread reads the coefficient, never sets it.
class EnvelopeDetector
{
public:
    virtual ~EnvelopeDetector() = default;

    virtual void setTime (float milliseconds) noexcept
    {
        timeMs = milliseconds;
        recompute();
    }

    virtual float getTime() const noexcept { return timeMs; }

    // Hosts have been seen to report a rate of 0 before playback; fall back to
    // 44.1 kHz rather than divide by it.
    virtual void setSampleRate (float newSampleRate) noexcept
    {
        sampleRate = newSampleRate > 0.0f ? newSampleRate : 44100.0f;
        recompute();
    }

    virtual float getSampleRate() const noexcept { return sampleRate; }

    float getCoefficient() const noexcept { return coefficient; }

protected:
    virtual void recompute() noexcept
    {
        coefficient = timeMs > 0.0f ? (float) std::exp (-1000.0 / ((double) timeMs * sampleRate)) : 0.0f;
    }

    float sampleRate = 44100.0f;
    float timeMs = 0.0f;
    // 0 follows the input at once, which is also what a time of 0 means.
    float coefficient = 0.0f;
};
