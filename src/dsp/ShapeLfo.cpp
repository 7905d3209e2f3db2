#include "ShapeLfo.h"

#include <cmath>

ShapeLfo::ShapeLfo()
    : unipolarTables (makeTables (false)),
      bipolarTables (makeTables (true))
{
}

// 256 steps per cycle plus entry 256, which interpolation reads during the
// last step so the top of the phase never reads past the end. That entry is
// not always the cycle's first value: the bipolar rising saw ends on 0, not -1.
ShapeLfo::TableSet ShapeLfo::makeTables (bool bipolarTables)
{
    const double twoPi = juce::MathConstants<double>::twoPi;
    TableSet tables {};

    for (int i = 0; i < tableSize; ++i)
    {
        const double x = (double) i;
        const bool guard = i == 256;

        if (bipolarTables)
        {
            double triangle = 0.0;
            if (i < 64)        triangle = x / 64.0;
            else if (i < 128)  triangle = (128.0 - x) / 64.0;
            else if (i < 192)  triangle = -(x - 128.0) / 64.0;
            else if (i < 256)  triangle = (x - 256.0) / 64.0;

            tables[0][(size_t) i] = (float) std::sin (twoPi * x / 257.0);
            tables[1][(size_t) i] = (float) triangle;
            tables[2][(size_t) i] = guard ? 0.0f : (float) (x * 2.0 / 256.0 - 1.0);
            tables[3][(size_t) i] = guard ? 1.0f : (float) (1.0 - x * 2.0 / 256.0);
            tables[4][(size_t) i] = (i < 128 || guard) ? 1.0f : -1.0f;
        }
        else
        {
            // A raised cosine with a touch of second harmonic, which flattens the
            // bottom so the modulation rests briefly at zero depth.
            tables[0][(size_t) i] = (float) (0.475 - 0.5 * std::cos (twoPi * x / 257.0)
                                             + 0.025 * std::cos (2.0 * twoPi * x / 257.0));
            // A peaked pulse in the middle of the cycle.
            tables[1][(size_t) i] = (float) (std::exp (-2.5 * std::abs (256.0 - 2.0 * x) / 256.0)
                                             * 0.5 * (1.0 - std::cos (twoPi * x / 256.0)));
            tables[2][(size_t) i] = guard ? 0.0f : (float) (x / 256.0);
            tables[3][(size_t) i] = guard ? 1.0f : (float) (1.0 - x / 256.0);
            tables[4][(size_t) i] = (i < 128 || guard) ? 1.0f : 0.0f;
        }
    }

    return tables;
}

void ShapeLfo::reset() noexcept
{
    previousPhase = 0.0f;
    heldValue = 0.0f;
    newCycle = true;
    smoothed = 0.0f;
}

void ShapeLfo::setSmoothingTimeScale (float callsPerSecondRatio) noexcept
{
    voicedSmoothing = callsPerSecondRatio == 1.0f;
    smoothingKeep = (float) std::pow (0.95, (double) callsPerSecondRatio);
}

// The shape at a phase, clamped so a phase of exactly 1 (or a stray value)
// still reads entries 255/256.
float ShapeLfo::readTable (const Table& table, float phase) noexcept
{
    if (! (phase >= 0.0f))
        phase = 0.0f;
    else if (phase > 1.0f)
        phase = 1.0f;
    const float position = phase * 255.999f;
    const int index = (int) position;
    const float fraction = position - (float) index;
    return (1.0f - fraction) * table[(size_t) index] + fraction * table[(size_t) index + 1];
}

float ShapeLfo::smoothStep (float state, float w) const noexcept
{
    if (voicedSmoothing)
        state = (19.0f * state + w) * 0.05f;
    else
        state = smoothingKeep * state + (1.0f - smoothingKeep) * w;
    // Flushed so a silent shape settles on exact 0 rather than decaying into denormals.
    if (state >= -1.0e-8f && state <= 1.0e-8f)
        state = 0.0f;
    return state;
}

float ShapeLfo::value (float phase) noexcept
{
    // A phase that did not move forward means the phasor wrapped (or was restarted).
    if (phase <= previousPhase)
        newCycle = true;
    previousPhase = phase;

    const bool isBipolarNow = isBipolar();
    const int shapeIndex = shape.load (std::memory_order_relaxed);
    float w = 0.0f;

    if (shapeIndex >= 0 && shapeIndex < numShapes)
    {
        w = readTable ((isBipolarNow ? bipolarTables : unipolarTables)[(size_t) shapeIndex], phase);
    }
    else if (shapeIndex == sampleAndHold)
    {
        if (newCycle)
        {
            const float r = random.nextFloat();
            heldValue = isBipolarNow ? 2.0f * r - 1.0f : r;
            newCycle = false;
        }
        w = heldValue;
    }

    smoothed = smoothStep (smoothed, w);
    return smoothed;
}

void ShapeLfo::values (const float* phases, int count, int stride, float* out) noexcept
{
    const int shapeIndex = shape.load (std::memory_order_relaxed);
    if (! (shapeIndex >= 0 && shapeIndex < numShapes))
    {
        for (int k = 0; k < count; ++k)
            out[k] = value (phases[k * stride]);
        return;
    }

    // A table shape: what value() does, with the table picked once and the
    // memories in locals.
    const Table& table = (isBipolar() ? bipolarTables : unipolarTables)[(size_t) shapeIndex];
    float previous = previousPhase, state = smoothed;
    bool wrapped = newCycle;
    for (int k = 0; k < count; ++k)
    {
        const float phase = phases[k * stride];
        wrapped = wrapped || phase <= previous;
        previous = phase;
        state = smoothStep (state, readTable (table, phase));
        out[k] = state;
    }
    previousPhase = previous;
    newCycle = wrapped;
    smoothed = state;
}
