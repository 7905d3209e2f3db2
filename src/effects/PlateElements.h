#pragma once

#include "dsp/AllpassFracDelay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The building parts of the Reverb's plate: fixed allpasses that smear the
// sound without colouring it, plain delays, and the slow sine that keeps the
// tank's two modulated allpasses from ringing at fixed pitches.

// Each length is designed in samples at the rate the plate is built at, kept
// as a time, and turned back into samples at the rate it runs at. Both steps
// are single precision and the second truncates, as the plate was voiced:
// 379 samples come back as 378 at 48 kHz.
namespace PlateLength
{
inline float seconds (int designSamples, float buildRate) noexcept { return (float) designSamples / buildRate; }
inline int samples (float seconds, float sampleRate) noexcept { return std::max (1, (int) (seconds * sampleRate)); }
} // namespace PlateLength

// Allpass around a ring of fixed length, read before it is written at the same slot.
class PlateAllpass
{
public:
    // Prepare time only: allocates.
    void build (float lengthSeconds, float sampleRate, float allpassCoefficient)
    {
        seconds = lengthSeconds;
        coefficient = allpassCoefficient;
        ring.assign ((size_t) PlateLength::samples (seconds, sampleRate), 0.0f);
        position = 0;
    }

    // Same time at another rate.
    void rebuild (float sampleRate) { build (seconds, sampleRate, coefficient); }

    void clear() noexcept { std::fill (ring.begin(), ring.end(), 0.0f); }
    int getLength() const noexcept { return (int) ring.size(); }

    // In place. Within a stretch that does not cross the ring's end every
    // sample reads and writes its own slot, so the stretch has no dependency
    // inside and runs as one vector loop.
    void processRun (float* samples, int numSamples) noexcept
    {
        const float c = coefficient;
        while (numSamples > 0)
        {
            const int stretch = std::min (numSamples, (int) ring.size() - position);
            float* slots = ring.data() + position;
            for (int i = 0; i < stretch; ++i)
            {
                const float delayed = slots[i];
                // The offset keeps the ring out of denormals as the tail dies away.
                const float stored = samples[i] + c * delayed + 1.0e-25f;
                slots[i] = stored;
                samples[i] = delayed - c * stored;
            }
            samples += stretch;
            numSamples -= stretch;
            position += stretch;
            if (position >= (int) ring.size())
                position = 0;
        }
    }

private:
    std::vector<float> ring;
    int position = 0;
    float seconds = 0.0f;
    float coefficient = 0.0f;
};

class PlateDelay
{
public:
    // Prepare time only: allocates.
    void build (float lengthSeconds, float sampleRate)
    {
        ring.assign ((size_t) PlateLength::samples (lengthSeconds, sampleRate), 0.0f);
        position = 0;
    }

    void clear() noexcept { std::fill (ring.begin(), ring.end(), 0.0f); }

    int getLength() const noexcept { return (int) ring.size(); }

    // A run goes through in two steps, so the outputs are there before the
    // inputs are known: readAhead gives the next numSamples outputs (at most
    // a ring length of them, all written earlier), writeRun then stores the
    // run's inputs.
    void readAhead (float* out, int numSamples) const noexcept
    {
        int from = position;
        while (numSamples > 0)
        {
            const int stretch = std::min (numSamples, (int) ring.size() - from);
            std::copy (ring.data() + from, ring.data() + from + stretch, out);
            out += stretch;
            numSamples -= stretch;
            from = 0;
        }
    }

    void writeRun (const float* samples, int numSamples) noexcept
    {
        forEachStretch (numSamples, [&] (float* slots, int stretch)
        {
            std::copy (samples, samples + stretch, slots);
            samples += stretch;
        });
    }

private:
    // Splits a run at the ring's end and moves the position past it.
    template <typename Stretch>
    void forEachStretch (int numSamples, Stretch&& stretchAt) noexcept
    {
        while (numSamples > 0)
        {
            const int stretch = std::min (numSamples, (int) ring.size() - position);
            stretchAt (ring.data() + position, stretch);
            numSamples -= stretch;
            position += stretch;
            if (position >= (int) ring.size())
                position = 0;
        }
    }

    std::vector<float> ring;
    int position = 0;
};

// Allpass whose length swings up to twice the swing below its design length.
class PlateModulatedAllpass
{
public:
    // Prepare time only: allocates one slot more than the design length, so
    // the longest swing still reads inside the ring.
    void build (float lengthSeconds, float sampleRate, float allpassCoefficient, float swingInSamples)
    {
        length = PlateLength::samples (lengthSeconds, sampleRate);
        coefficient = allpassCoefficient;
        swingSamples = swingInSamples;
        // Sized in samples: a "rate" of 1 makes the seconds count samples.
        line.allocate ((float) (length + 1) + 0.5f, 1.0f);
    }

    void clear() noexcept { line.clear(); }

    // modulation in -1..1 gives a delay of length - 2 swing .. length samples.
    float delayFor (float modulation) const noexcept
    {
        return swingSamples * modulation + ((float) length - swingSamples);
    }

    // The allpass over a run at one delay, with the line's positions and
    // interpolator memory in registers. The fractional read is a recursion,
    // so this goes one sample at a time: run it beside other recursions to
    // overlap them. beginRun, process per sample, endRun.
    class Run
    {
    public:
        float process (float x) noexcept
        {
            const float delayed = line.read();
            const float stored = x + coefficient * delayed;
            line.write (stored);
            return delayed - coefficient * stored;
        }

    private:
        friend class PlateModulatedAllpass;
        AllpassFracDelay::FixedDelayRun line;
        float coefficient = 0.0f;
    };

    Run beginRun (float delaySamples) noexcept
    {
        Run run;
        run.line = line.beginFixedDelayRun (delaySamples);
        run.coefficient = coefficient;
        return run;
    }

    void endRun (const Run& run) noexcept { line.endFixedDelayRun (run.line); }

private:
    AllpassFracDelay line;
    int length = 1;
    float coefficient = 0.0f;
    float swingSamples = 0.0f;
};

// A 0.1 Hz sine read from a small table with linear interpolation.
class PlateLfo
{
public:
    PlateLfo()
    {
        // One cycle over 257 steps but read over 256: the tiny step at the
        // wrap is part of the plate's sound.
        for (size_t i = 0; i < tableSize - 1; ++i)
            table[i] = (float) std::sin (2.0 * 3.14159265358979323846 * (double) i / 257.0);
        table[tableSize - 1] = 0.0f;
    }

    void setIncrement (float cyclesPerSample) noexcept { increment = cyclesPerSample; }
    void reset() noexcept { phase = 0.0f; }

    float value() const noexcept
    {
        const float position = phase * 256.0f;
        const int index = (int) position;
        const float fraction = position - (float) index;
        const float v = (1.0f - fraction) * table[(size_t) index] + fraction * table[(size_t) index + 1];
        return std::abs (v) <= 1.0e-8f ? 0.0f : v;
    }

    // Steps the phase over a run with it in a register; one sum per sample,
    // as the plate was voiced. Hand it back with endRun.
    class Run
    {
    public:
        void advance() noexcept
        {
            phase += increment;
            while (phase > 1.0f)
                phase -= 1.0f;
        }

    private:
        friend class PlateLfo;
        float increment = 0.0f, phase = 0.0f;
    };

    Run beginRun() const noexcept
    {
        Run run;
        run.increment = increment;
        run.phase = phase;
        return run;
    }

    void endRun (const Run& run) noexcept { phase = run.phase; }

private:
    static constexpr size_t tableSize = 258;
    std::array<float, tableSize> table {};
    float increment = 0.0f;
    float phase = 0.0f;
};
