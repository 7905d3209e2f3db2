#pragma once

#include "bands/CrossoverSection.h"
#include "dsp/Float4.h"

// The three-band split's lane layout, shared by its four-lane and eight-lane
// loops. The first stage runs each channel twice (lanes 0-1 and 2-3 alike),
// so that its high output in lanes 0-1 and its low output in lanes 2-3 feed
// the second stage directly: the mid/high section on lanes 0-1 and the low
// band's allpass on lanes 2-3, which share their coefficients.
namespace SplitLanes
{
using Stage = CrossoverSection::Filter<Float4>;

// What the second stage takes from the first stage's outputs.
__attribute__ ((always_inline)) inline Float4 secondStageInput (const Float4& below, const Float4& above) noexcept
{
    return __builtin_shufflevector (above, below, 0, 1, 6, 7);
}

// The second stage's outputs for sample i: mid and high from lanes 0-1, the
// low band (the allpass, low + high of its section) from lanes 2-3.
template <int numChannels>
__attribute__ ((always_inline)) inline void storeBands (const Float4& lowParts, const Float4& highParts,
                                                        float* const* low, float* const* mid, float* const* high,
                                                        int i) noexcept
{
    const Float4 allpassed = lowParts + highParts;
    low[0][i] = allpassed[2];
    mid[0][i] = lowParts[0];
    high[0][i] = highParts[0];
    if constexpr (numChannels == 2)
    {
        low[1][i] = allpassed[3];
        mid[1][i] = lowParts[1];
        high[1][i] = highParts[1];
    }
}
} // namespace SplitLanes
