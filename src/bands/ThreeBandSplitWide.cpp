#include "bands/ThreeBandSplitWide.h"
#include "dsp/WideLanes.h"

#include <algorithm>
#include <cstring>

namespace ThreeBandSplitWide
{
namespace
{
using WideLanes = CrossoverSection::Filter<Float8>;

__attribute__ ((always_inline)) inline void join (Float8& joined, const Float4& lower, const Float4& upper) noexcept
{
    joined = __builtin_shufflevector (lower, upper, 0, 1, 2, 3, 4, 5, 6, 7);
}

__attribute__ ((always_inline)) inline Float4 lowerHalf (const Float8& v) noexcept
{
    return __builtin_shufflevector (v, v, 0, 1, 2, 3);
}

__attribute__ ((always_inline)) inline Float4 upperHalf (const Float8& v) noexcept
{
    return __builtin_shufflevector (v, v, 4, 5, 6, 7);
}

// Takes the memories' least size into `smallest`, lane by lane: a tree, so
// only its last step waits on the previous sample's.
__attribute__ ((always_inline)) inline void keepSmallest (Float8& smallest, const WideLanes& lanes) noexcept
{
    const Int8 magnitude = Int8 {} + 0x7fffffff;
    const Float8 a = (Float8) ((Int8) lanes.s1 & magnitude);
    const Float8 b = (Float8) ((Int8) lanes.s2 & magnitude);
    const Float8 c = (Float8) ((Int8) lanes.s3 & magnitude);
    const Float8 ab = a < b ? a : b;
    const Float8 abc = ab < c ? ab : c;
    smallest = abc < smallest ? abc : smallest;
}

// The second stage's inputs on their way: the first stage is `skew`
// samples ahead, as one step's outputs feeding the next step's input would
// chain the stages' recursions into one long one.
struct Pending
{
    Float4 waiting[skew] {};

    __attribute__ ((always_inline)) const Float4& next() const noexcept { return waiting[0]; }

    __attribute__ ((always_inline)) void push (const Float4& input) noexcept
    {
        for (int k = 0; k + 1 < skew; ++k)
            waiting[k] = waiting[k + 1];
        waiting[skew - 1] = input;
    }
};

// One run of samples, the first stage on sample i in lanes 0-3 beside the
// second stage on sample i - skew in lanes 4-7. Returns whether every memory
// stayed offsetVanishesFrom or more away from zero; only the offset-free
// form checks, the other returns true.
template <bool withOffsets>
__attribute__ ((always_inline)) inline bool run (WideLanes& lanes, Pending& pending, const float* left,
                                                 const float* right, float* const* low, float* const* mid,
                                                 float* const* high, int start, int count) noexcept
{
    constexpr float limit = CrossoverSection::offsetVanishesFrom;
    const Float8 limits = Float8 {} + limit;
    Float8 smallest = limits;

    for (int j = 0; j < count; ++j)
    {
        Float8 x, below, above;
        join (x, Float4 { left[j], right[j], left[j], right[j] }, pending.next());
        lanes.template processSample<withOffsets> (x, below, above);
        if constexpr (! withOffsets)
            keepSmallest (smallest, lanes);
        SplitLanes::storeBands<2> (upperHalf (below), upperHalf (above), low, mid, high, start + j - skew);
        pending.push (SplitLanes::secondStageInput (lowerHalf (below), lowerHalf (above)));
    }
    return ! anyLane (smallest < limits);
}
} // namespace

ZUTRIAX_AVX2_FUNCTION void split (SplitLanes::Stage& firstStage, SplitLanes::Stage& secondStage, const float* const* input,
                                  float* const* low, float* const* mid, float* const* high, int numSamples) noexcept
{
    jassert (numSamples > skew);

    // The first stage runs ahead, so the first samples go through it alone.
    Pending pending;
    for (int i = 0; i < skew; ++i)
    {
        Float4 below, above;
        firstStage.processSample (Float4 { input[0][i], input[1][i], input[0][i], input[1][i] }, below, above);
        pending.push (SplitLanes::secondStageInput (below, above));
    }

    WideLanes lanes;
    join (lanes.a, firstStage.a, secondStage.a);
    join (lanes.g, firstStage.g, secondStage.g);
    join (lanes.s1, firstStage.s1, secondStage.s1);
    join (lanes.s2, firstStage.s2, secondStage.s2);
    join (lanes.s3, firstStage.s3, secondStage.s3);

    // The denormal offsets cost a fifth of each recursion, yet change nothing
    // while the memories stay clear of zero. So runs of samples go without
    // them first, and a run in which some memory came close to zero is done
    // again with them, from where it started; the rest of the block then
    // keeps them, as a signal dying away stays near zero for a while.
    constexpr int runLength = 64;
    bool clearOfZero = true;
    for (int start = skew; start < numSamples; start += runLength)
    {
        const int count = std::min (runLength, numSamples - start);
        // A copy of the run's input: the run may have to be done again, and
        // the low band may be the input.
        float left[runLength], right[runLength];
        std::memcpy (left, input[0] + start, (size_t) count * sizeof (float));
        std::memcpy (right, input[1] + start, (size_t) count * sizeof (float));

        if (clearOfZero)
        {
            const WideLanes lanesBefore = lanes;
            const Pending pendingBefore = pending;
            if (run<false> (lanes, pending, left, right, low, mid, high, start, count))
                continue;
            lanes = lanesBefore;
            pending = pendingBefore;
            clearOfZero = false;
        }
        run<true> (lanes, pending, left, right, low, mid, high, start, count);
    }

    firstStage.s1 = lowerHalf (lanes.s1);
    firstStage.s2 = lowerHalf (lanes.s2);
    firstStage.s3 = lowerHalf (lanes.s3);
    secondStage.s1 = upperHalf (lanes.s1);
    secondStage.s2 = upperHalf (lanes.s2);
    secondStage.s3 = upperHalf (lanes.s3);

    // And the second stage finishes the last samples alone.
    for (int i = numSamples - skew; i < numSamples; ++i)
    {
        Float4 lowParts, highParts;
        secondStage.processSample (pending.next(), lowParts, highParts);
        SplitLanes::storeBands<2> (lowParts, highParts, low, mid, high, i);
        pending.push (Float4 {});
    }
}
} // namespace ThreeBandSplitWide
