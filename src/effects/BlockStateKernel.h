#pragma once

#include <algorithm>

// The sample loops of a modulation kernel (see ModulationEffect) whose
// per-sample work runs on a BlockState held in locals for the block: the
// loop also stores into the wet buffer and into delay lines, which could
// alias any float member, so state kept in members would go through memory
// every sample and every recursion through a store-to-load round trip.
//
// Derived supplies (and befriends this class for)
//   BlockState startBlock();                          members into locals, block-rate steps
//   float renderSample (BlockState&, float x, float phase) const;
//   void finishBlock (const BlockState&);             locals back into members
//
// A kernel whose per-sample values depend on the LFO phase alone (a swept
// delay, its read's place) may instead work them out ahead, a chunk at a
// time in loops over whole vectors, and keep only the recursion per sample:
//   struct Sweep;                                     arrays of sweepChunk values
//   void sweepAhead (BlockState&, const float* phase, int n, Sweep&) const;
//   float renderSample (BlockState&, float x, const Sweep&, int index) const;
//
// A kernel whose per-sample work is the same arithmetic on both sides, apart
// from each side's reads of its own delay line, may also run the two sides in
// vector lanes 0 and 1 (see LinePairLanes):
//   struct Lanes;
//     Lanes (BlockState& left, BlockState& right);   both sides' recursions into lanes
//     void step (float xLeft, float xRight, const Sweep& left, const Sweep& right, int index,
//                float& wetLeft, float& wetRight);
//     void finish (BlockState& left, BlockState& right);   and back
// renderWetPair then steps the Lanes, with each side's result exactly what
// its renderWet gives.
//
// The loops are instantiated in the kernel's own source file, where
// renderSample is defined and can be inlined: the kernel's header declares
// `extern template class BlockStateKernel<Kernel>;` and its source file ends
// with `template class BlockStateKernel<Kernel>;`.
template <typename Derived>
class BlockStateKernel
{
public:
    static constexpr int sweepChunk = 64;

    // A chunk of read places worked out ahead (AllpassFracDelay::placeTaps),
    // and, for the kernels whose Sweep is no more than that, with the swept
    // delays they come from.
    struct PlacedReads
    {
        int whole[sweepChunk];
        float eta[sweepChunk];
    };
    struct SweptReads : PlacedReads
    {
        float delay[sweepChunk];
    };

    void renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept;

    // Both channels in one pass, sample by sample side by side: each
    // kernel's filters and interpolators are chains of dependent operations,
    // and two independent chains at once keep the CPU busy while either
    // waits. Each side computes exactly what its own renderWet would.
    static void renderWetPair (Derived& left, Derived& right, const float* const* x, const float* const* phase,
                               float* const* wet, int numSamples) noexcept;

private:
    // Asked from in here, where the kernel's private Sweep is visible.
    template <typename Kernel>
    static constexpr bool sweepsAhead (typename Kernel::Sweep*) noexcept { return true; }
    template <typename Kernel>
    static constexpr bool sweepsAhead (...) noexcept { return false; }
    template <typename Kernel>
    static constexpr bool runsInLanes (typename Kernel::Lanes*) noexcept { return true; }
    template <typename Kernel>
    static constexpr bool runsInLanes (...) noexcept { return false; }
};

template <typename Derived>
void BlockStateKernel<Derived>::renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept
{
    auto& self = static_cast<Derived&> (*this);
    auto state = self.startBlock();
    if constexpr (sweepsAhead<Derived> (nullptr))
    {
        typename Derived::Sweep sweep;
        for (int start = 0; start < numSamples; start += sweepChunk)
        {
            const int n = std::min (sweepChunk, numSamples - start);
            self.sweepAhead (state, phase + start, n, sweep);
            for (int i = 0; i < n; ++i)
                wet[start + i] = self.renderSample (state, x[start + i], sweep, i);
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            wet[i] = self.renderSample (state, x[i], phase[i]);
    }
    self.finishBlock (state);
}

template <typename Derived>
void BlockStateKernel<Derived>::renderWetPair (Derived& left, Derived& right, const float* const* x,
                                               const float* const* phase, float* const* wet, int numSamples) noexcept
{
    auto leftState = left.startBlock();
    auto rightState = right.startBlock();
    if constexpr (runsInLanes<Derived> (nullptr))
    {
        typename Derived::Sweep leftSweep, rightSweep;
        typename Derived::Lanes lanes (leftState, rightState);
        for (int start = 0; start < numSamples; start += sweepChunk)
        {
            const int n = std::min (sweepChunk, numSamples - start);
            left.sweepAhead (leftState, phase[0] + start, n, leftSweep);
            right.sweepAhead (rightState, phase[1] + start, n, rightSweep);
            for (int i = 0; i < n; ++i)
                lanes.step (x[0][start + i], x[1][start + i], leftSweep, rightSweep, i, wet[0][start + i],
                            wet[1][start + i]);
        }
        lanes.finish (leftState, rightState);
    }
    else if constexpr (sweepsAhead<Derived> (nullptr))
    {
        typename Derived::Sweep leftSweep, rightSweep;
        for (int start = 0; start < numSamples; start += sweepChunk)
        {
            const int n = std::min (sweepChunk, numSamples - start);
            left.sweepAhead (leftState, phase[0] + start, n, leftSweep);
            right.sweepAhead (rightState, phase[1] + start, n, rightSweep);
            for (int i = 0; i < n; ++i)
            {
                wet[0][start + i] = left.renderSample (leftState, x[0][start + i], leftSweep, i);
                wet[1][start + i] = right.renderSample (rightState, x[1][start + i], rightSweep, i);
            }
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            wet[0][i] = left.renderSample (leftState, x[0][i], phase[0][i]);
            wet[1][i] = right.renderSample (rightState, x[1][i], phase[1][i]);
        }
    }
    left.finishBlock (leftState);
    right.finishBlock (rightState);
}
