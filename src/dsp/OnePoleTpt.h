#pragma once

#include <atomic>

// Taylor series of tan(x) up to x^5. The filters only feed it half the
// normalised cutoff angle, well below 1 for the cutoffs we use, where the
// error is tiny. The constants are the ones every filter here was tuned with.
inline float tanApprox (float x) noexcept
{
    const float x2 = x * x;
    return x + 0.333333f * x2 * x + 0.133333f * x2 * x2 * x;
}

// One-pole low/high-pass in topology-preserving (trapezoidal) form, so the
// cutoff can move every block without clicks.
// processLowpass and processHighpass advance the same state: use one or the
// other per sample, never both.
class OnePoleTpt
{
public:
    OnePoleTpt() noexcept { updateCoefficient(); }

    // Prepare time only: a state from another rate would click.
    void setSampleRate (float newSampleRate) noexcept
    {
        samplePeriod.store (1.0f / newSampleRate, std::memory_order_relaxed);
        updateCoefficient();
        reset();
    }

    // Any thread; the state is kept so a sweeping cutoff stays smooth.
    void setCutoff (float hz) noexcept
    {
        cutoffHz.store (hz, std::memory_order_relaxed);
        updateCoefficient();
    }

    float getCoefficient() const noexcept { return coefficient.load (std::memory_order_relaxed); }

    // Audio thread.
    void reset() noexcept { state = 0.0f; }

    float processLowpass (float x) noexcept
    {
        const float v = (x - state) * getCoefficient();
        const float y = v + state;
        // The offset keeps the state out of denormals when the input falls silent.
        state = y + v + 1.0e-25f;
        return y;
    }

    float processHighpass (float x) noexcept { return x - processLowpass (x); }

    // processLowpass over a run with the coefficient and the state held in
    // the run object, so a loop keeps them in registers (and can interleave
    // other filters' runs with it). Hand it back with endLowpassRun.
    class LowpassRun
    {
    public:
        float process (float x) noexcept
        {
            const float v = (x - state) * coefficient;
            const float y = v + state;
            state = y + v + 1.0e-25f;
            return y;
        }

    private:
        friend class OnePoleTpt;
        float coefficient = 0.0f, state = 0.0f;
    };

    LowpassRun beginLowpassRun() const noexcept
    {
        LowpassRun run;
        run.coefficient = getCoefficient();
        run.state = state;
        return run;
    }

    void endLowpassRun (const LowpassRun& run) noexcept { state = run.state; }

private:
    void updateCoefficient() noexcept
    {
        const float g = tanApprox (cutoffHz.load (std::memory_order_relaxed) * 6.283184f
                                   * samplePeriod.load (std::memory_order_relaxed) * 0.5f);
        coefficient.store (g / (1.0f + g), std::memory_order_relaxed);
    }

    std::atomic<float> samplePeriod { 1.0f / 44100.0f };
    std::atomic<float> cutoffHz { 20.0f };
    std::atomic<float> coefficient { 0.0f };
    float state = 0.0f;
};
