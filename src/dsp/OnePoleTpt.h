#pragma once

#include <atomic>

// Taylor series of tan(x) up to x^5. The filters only feed it half the
// normalised cutoff angle, well below 1 for the cutoffs we use, where the
// error is tiny. The constants are the ones every filter here was tuned with.
template <typename Value>
inline Value tanApprox (Value x) noexcept
{
    const Value x2 = x * x;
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

    // One step of the low-pass, for one filter or several side by side in
    // vector lanes (the same arithmetic in each lane).
    template <typename Value>
    static Value lowpassStep (Value x, Value coefficient, Value& state) noexcept
    {
        const Value v = (x - state) * coefficient;
        const Value y = v + state;
        // The offset keeps the state out of denormals when the input falls silent.
        state = y + v + 1.0e-25f;
        return y;
    }

    // The coefficient and the state held in locals for one block. A loop
    // that also stores into other float arrays (a delay line) could alias a
    // member state, so the compiler would reload it every sample; a local
    // copy stays in a register.
    struct Running
    {
        float coefficient, state;

        float processLowpass (float x) noexcept { return lowpassStep (x, coefficient, state); }

        float processHighpass (float x) noexcept { return x - processLowpass (x); }
    };

    Running startBlock() const noexcept { return { getCoefficient(), state }; }
    void finishBlock (const Running& running) noexcept { state = running.state; }

    float processLowpass (float x) noexcept
    {
        auto running = startBlock();
        const float y = running.processLowpass (x);
        finishBlock (running);
        return y;
    }

    float processHighpass (float x) noexcept { return x - processLowpass (x); }

    // A whole buffer in place.
    void processLowpass (float* samples, int numSamples) noexcept
    {
        auto running = startBlock();
        for (int i = 0; i < numSamples; ++i)
            samples[i] = running.processLowpass (samples[i]);
        finishBlock (running);
    }

    // Two filters over two buffers in one loop: each recursion is a chain of
    // dependent operations, and two side by side run in about the time of one.
    static void processLowpassPair (OnePoleTpt& left, OnePoleTpt& right, float* leftSamples, float* rightSamples,
                                    int numSamples) noexcept
    {
        auto leftRunning = left.startBlock();
        auto rightRunning = right.startBlock();
        for (int i = 0; i < numSamples; ++i)
        {
            leftSamples[i] = leftRunning.processLowpass (leftSamples[i]);
            rightSamples[i] = rightRunning.processLowpass (rightSamples[i]);
        }
        left.finishBlock (leftRunning);
        right.finishBlock (rightRunning);
    }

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
