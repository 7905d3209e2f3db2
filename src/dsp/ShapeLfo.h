#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>

// Turns an LFO phase (0..1, from LfoPhasor) into a modulation shape:
// 0 sine, 1 triangle, 2 saw up, 3 saw down, 4 square, 5 sample & hold.
// Unipolar shapes swing 0..1 (for depth-style targets), bipolar ones -1..1.
// The output passes a light one-pole smoother, which softens the square's and
// the sample & hold's steps into short glides instead of clicks.
//
// Both table sets are built at construction, so switching polarity from a
// parameter thread only flips an atomic flag and never touches memory the
// audio thread is reading.
class ShapeLfo
{
public:
    static constexpr int numShapes = 5;
    static constexpr int sampleAndHold = 5;
    static constexpr int tableSize = 257;

    ShapeLfo();

    // Any thread.
    void setBipolar (bool shouldBeBipolar) noexcept { bipolar.store (shouldBeBipolar, std::memory_order_relaxed); }
    bool isBipolar() const noexcept { return bipolar.load (std::memory_order_relaxed); }
    void setShape (int index) noexcept { shape.store (index, std::memory_order_relaxed); }

    // Prepare time: the smoother keeps 0.95 of its value per call when called
    // at the rate it was voiced for; callsPerSecondRatio = voiced / actual
    // call rate keeps its time constant when the calls come faster or slower.
    void setSmoothingTimeScale (float callsPerSecondRatio) noexcept;

    // Prepare/test time: makes the sample & hold sequence repeatable.
    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    // Audio thread. The first value after a reset starts a new cycle, so a
    // sample & hold draws at once instead of holding 0 for a whole slow cycle.
    void reset() noexcept;
    float value (float phase) noexcept;
    // value() for count phases, stride apart, in turn: the same values, in
    // one call for a run.
    void values (const float* phases, int count, int stride, float* out) noexcept;

private:
    using Table = std::array<float, tableSize>;
    using TableSet = std::array<Table, numShapes>;

    static TableSet makeTables (bool bipolarTables);
    static float readTable (const Table& table, float phase) noexcept;
    float smoothStep (float state, float w) const noexcept;

    TableSet unipolarTables;
    TableSet bipolarTables;
    std::atomic<bool> bipolar { false };
    std::atomic<int> shape { 0 };

    juce::Random random;
    float previousPhase = 0.0f;
    float heldValue = 0.0f;
    bool newCycle = true;
    float smoothed = 0.0f;
    bool voicedSmoothing = true; // the 0.95 smoother exactly as voiced
    float smoothingKeep = 0.95f;
};
