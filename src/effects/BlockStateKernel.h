#pragma once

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
// The loops are instantiated in the kernel's own source file, where
// renderSample is defined and can be inlined: the kernel's header declares
// `extern template class BlockStateKernel<Kernel>;` and its source file ends
// with `template class BlockStateKernel<Kernel>;`.
template <typename Derived>
class BlockStateKernel
{
public:
    void renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept;

    // Both channels in one pass, sample by sample side by side: each
    // kernel's filters and interpolators are chains of dependent operations,
    // and two independent chains at once keep the CPU busy while either
    // waits. Each side computes exactly what its own renderWet would.
    static void renderWetPair (Derived& left, Derived& right, const float* const* x, const float* const* phase,
                               float* const* wet, int numSamples) noexcept;
};

template <typename Derived>
void BlockStateKernel<Derived>::renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept
{
    auto& self = static_cast<Derived&> (*this);
    auto state = self.startBlock();
    for (int i = 0; i < numSamples; ++i)
        wet[i] = self.renderSample (state, x[i], phase[i]);
    self.finishBlock (state);
}

template <typename Derived>
void BlockStateKernel<Derived>::renderWetPair (Derived& left, Derived& right, const float* const* x,
                                               const float* const* phase, float* const* wet, int numSamples) noexcept
{
    auto leftState = left.startBlock();
    auto rightState = right.startBlock();
    for (int i = 0; i < numSamples; ++i)
    {
        wet[0][i] = left.renderSample (leftState, x[0][i], phase[0][i]);
        wet[1][i] = right.renderSample (rightState, x[1][i], phase[1][i]);
    }
    left.finishBlock (leftState);
    right.finishBlock (rightState);
}
