#pragma once

#include <atomic>
#include <cmath>

// The ramp every modulating effect reads its LFO position from: a phase in
// [0, 1] that advances by a rate-dependent increment per sample.
// The rate knob sweeps exponentially between minHz and maxHz, so equal knob
// travel gives equal musical steps in speed.
//
// Setters may run on a parameter thread; they publish one atomic increment.
// The phase belongs to the audio thread.
class LfoPhasor
{
public:
    LfoPhasor() noexcept { updateIncrement(); }

    // Prepare time only: restarts the cycle, since a phase from another rate means nothing.
    void setSampleRate (float newSampleRate) noexcept
    {
        sampleRate.store (newSampleRate, std::memory_order_relaxed);
        updateIncrement();
        phase = 0.0f;
    }

    void setRateKnob (float knob) noexcept
    {
        rateKnob.store (knob, std::memory_order_relaxed);
        updateIncrement();
    }

    void setRange (float minHz, float maxHz) noexcept
    {
        minRateHz.store (minHz, std::memory_order_relaxed);
        maxRateHz.store (maxHz, std::memory_order_relaxed);
        updateIncrement();
    }

    // Overrides the knob law until the next setter call; for fixed-rate uses and tests.
    void setIncrement (float cyclesPerSample) noexcept { increment.store (cyclesPerSample, std::memory_order_relaxed); }
    float getIncrement() const noexcept { return increment.load (std::memory_order_relaxed); }

    // Audio thread.
    void reset() noexcept { phase = 0.0f; }
    void setPhase (float newPhase) noexcept { phase = newPhase; }
    float getPhase() const noexcept { return phase; }

    // Wraps only above 1, so a phase landing exactly on 1 is output as 1.
    float next (float cyclesPerSample) noexcept { return phase = advance (phase, cyclesPerSample); }

    float next() noexcept { return next (getIncrement()); }

    // The fills run the phase in a local: the stores into out could alias
    // the member, which would then go through memory every sample.
    void fillMono (float* out, int numSamples) noexcept { fillMono (out, numSamples, getIncrement()); }

    // The same at an increment of the caller's, as next (cyclesPerSample) gives it.
    void fillMono (float* out, int numSamples, float cyclesPerSample) noexcept
    {
        float running = phase;
        for (int i = 0; i < numSamples; ++i)
            out[i] = running = advance (running, cyclesPerSample);
        phase = running;
    }

    // The right channel runs half a cycle ahead, which is what makes stereo
    // modulation swirl instead of moving both sides together.
    void fillStereo (float* outL, float* outR, int numSamples) noexcept
    {
        fillStereoOffset (outL, outR, 0.5f, numSamples);
    }

    void fillStereoOffset (float* outL, float* outR, float rightOffset, int numSamples) noexcept
    {
        const float inc = getIncrement();
        float running = phase;
        for (int i = 0; i < numSamples; ++i)
        {
            const float left = running = advance (running, inc);
            float right = left + rightOffset;
            if (right > 1.0f)
                right -= 1.0f;
            outL[i] = left;
            outR[i] = right;
        }
        phase = running;
    }

private:
    static float advance (float from, float cyclesPerSample) noexcept
    {
        const float to = from + cyclesPerSample;
        return to > 1.0f ? to - 1.0f : to;
    }

    void updateIncrement() noexcept
    {
        const float logMin = std::log (minRateHz.load (std::memory_order_relaxed));
        const float logMax = std::log (maxRateHz.load (std::memory_order_relaxed));
        const float hz = std::exp (logMin + (logMax - logMin) * rateKnob.load (std::memory_order_relaxed));
        setIncrement (hz / sampleRate.load (std::memory_order_relaxed));
    }

    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<float> rateKnob { 0.3f };
    std::atomic<float> minRateHz { 0.05f };
    std::atomic<float> maxRateHz { 20.0f };
    std::atomic<float> increment { 0.0f };
    float phase = 0.0f;
};
