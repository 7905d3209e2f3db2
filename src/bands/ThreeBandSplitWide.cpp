#include "bands/ThreeBandSplitWide.h"
#include "dsp/WideLanes.h"

#include <algorithm>
#include <array>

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

constexpr int runLength = 64;

// The second stage's inputs on their way, sample i's in slot i % skew.
using Waiting = std::array<Float4, skew>;

// A run's input, each sample as both channels twice (the first stage's
// lanes), and each step's outputs as they leave the lanes. The loop that
// carries the recursions only moves whole registers in and out; the
// shuffling from and to the channels is done around it, four samples at a
// time.
struct RunScratch
{
    Float4 input[runLength];
    Float8 below[runLength];
    Float8 above[runLength];
};

__attribute__ ((always_inline)) inline void gatherInput (RunScratch& scratch, const float* const* input, int start,
                                                         int count) noexcept
{
    const float* left = input[0] + start;
    const float* right = input[1] + start;
    int j = 0;
    for (; j + 4 <= count; j += 4)
    {
        const Float4 l = loadFloat4 (left + j), r = loadFloat4 (right + j);
        scratch.input[j] = __builtin_shufflevector (l, r, 0, 4, 0, 4);
        scratch.input[j + 1] = __builtin_shufflevector (l, r, 1, 5, 1, 5);
        scratch.input[j + 2] = __builtin_shufflevector (l, r, 2, 6, 2, 6);
        scratch.input[j + 3] = __builtin_shufflevector (l, r, 3, 7, 3, 7);
    }
    for (; j < count; ++j)
        scratch.input[j] = Float4 { left[j], right[j], left[j], right[j] };
}

// Four registers' lanes as four rows: row k holds lane k of each.
__attribute__ ((always_inline)) inline void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
{
    const Float4 ab01 = __builtin_shufflevector (a, b, 0, 4, 1, 5);
    const Float4 cd01 = __builtin_shufflevector (c, d, 0, 4, 1, 5);
    const Float4 ab23 = __builtin_shufflevector (a, b, 2, 6, 3, 7);
    const Float4 cd23 = __builtin_shufflevector (c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector (ab01, cd01, 0, 1, 4, 5);
    b = __builtin_shufflevector (ab01, cd01, 2, 3, 6, 7);
    c = __builtin_shufflevector (ab23, cd23, 0, 1, 4, 5);
    d = __builtin_shufflevector (ab23, cd23, 2, 3, 6, 7);
}

// The second stage's outputs of a run (lanes 4-7), which belong skew
// samples earlier, into the bands: what SplitLanes::storeBands does sample
// by sample, with the same sums.
__attribute__ ((always_inline)) inline void storeRun (const RunScratch& scratch, float* const* low, float* const* mid,
                                                      float* const* high, int start, int count) noexcept
{
    const int first = start - skew;
    int j = 0;
    for (; j + 4 <= count; j += 4)
    {
        Float4 lowParts[4], highParts[4];
        for (int k = 0; k < 4; ++k)
        {
            lowParts[k] = upperHalf (scratch.below[j + k]);
            highParts[k] = upperHalf (scratch.above[j + k]);
        }
        transpose (lowParts[0], lowParts[1], lowParts[2], lowParts[3]);
        transpose (highParts[0], highParts[1], highParts[2], highParts[3]);
        storeFloat4 (mid[0] + first + j, lowParts[0]);
        storeFloat4 (mid[1] + first + j, lowParts[1]);
        storeFloat4 (high[0] + first + j, highParts[0]);
        storeFloat4 (high[1] + first + j, highParts[1]);
        storeFloat4 (low[0] + first + j, lowParts[2] + highParts[2]);
        storeFloat4 (low[1] + first + j, lowParts[3] + highParts[3]);
    }
    for (; j < count; ++j)
        SplitLanes::storeBands<2> (upperHalf (scratch.below[j]), upperHalf (scratch.above[j]), low, mid, high,
                                   first + j);
}

// One sample in the eight lanes. `waiting` holds the second stage's input
// from the first stage skew samples back, and takes this sample's.
template <bool withOffsets>
__attribute__ ((always_inline)) inline void stepSample (WideLanes& lanes, RunScratch& scratch, Float8& smallest, int j,
                                                        Float4& waiting) noexcept
{
    Float8 x, below, above;
    join (x, scratch.input[j], waiting);
    lanes.template processSample<withOffsets> (x, below, above);
    if constexpr (! withOffsets)
        keepSmallest (smallest, lanes);
    scratch.below[j] = below;
    scratch.above[j] = above;
    waiting = SplitLanes::secondStageInput (lowerHalf (below), lowerHalf (above));
}

// One run of samples, the first stage on sample i in lanes 0-3 beside the
// second stage on sample i - skew in lanes 4-7. Returns whether every memory
// stayed offsetVanishesFrom or more away from zero; only the offset-free
// form checks, the other returns true.
template <bool withOffsets>
__attribute__ ((always_inline)) inline bool run (WideLanes& lanes, Waiting& waiting, RunScratch& scratch,
                                                 int count) noexcept
{
    constexpr float limit = CrossoverSection::offsetVanishesFrom;
    const Float8 limits = Float8 {} + limit;
    Float8 smallest = limits;

    int j = 0;
    for (; j + skew <= count; j += skew)
    {
#pragma GCC unroll 8
        for (size_t k = 0; k < waiting.size(); ++k)
            stepSample<withOffsets> (lanes, scratch, smallest, j + (int) k, waiting[k]);
    }
#pragma GCC unroll 8
    for (size_t k = 0; k < waiting.size(); ++k)
        if (j + (int) k < count)
            stepSample<withOffsets> (lanes, scratch, smallest, j + (int) k, waiting[k]);
    return ! anyLane (smallest < limits);
}
} // namespace

ZUTRIAX_AVX2_FUNCTION void split (SplitLanes::Stage& firstStage, SplitLanes::Stage& secondStage, const float* const* input,
                                  float* const* low, float* const* mid, float* const* high, int numSamples) noexcept
{
    jassert (numSamples > skew);

    // The second stage's inputs on their way: the first stage runs skew
    // samples ahead, as one step's outputs feeding the next step's input
    // would chain the two stages' recursions into one long one. Sample i's
    // waits in slot i % skew; the loops name every slot by a constant, so
    // the slots stay in registers.
    Waiting waiting;
    static_assert (runLength % skew == 0, "each run starts at slot 0");

    // The first samples go through the first stage alone.
#pragma GCC unroll 8
    for (int i = 0; i < skew; ++i)
    {
        Float4 below, above;
        firstStage.processSample (Float4 { input[0][i], input[1][i], input[0][i], input[1][i] }, below, above);
        waiting[(size_t) i] = SplitLanes::secondStageInput (below, above);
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
    bool clearOfZero = true;
    RunScratch scratch;
    for (int start = skew; start < numSamples; start += runLength)
    {
        const int count = std::min (runLength, numSamples - start);
        // Read before the run's bands are written, as the low band may be the input.
        gatherInput (scratch, input, start, count);

        if (clearOfZero)
        {
            const WideLanes lanesBefore = lanes;
            const Waiting waitingBefore = waiting;
            if (run<false> (lanes, waiting, scratch, count))
            {
                storeRun (scratch, low, mid, high, start, count);
                continue;
            }
            lanes = lanesBefore;
            waiting = waitingBefore;
            clearOfZero = false;
        }
        run<true> (lanes, waiting, scratch, count);
        storeRun (scratch, low, mid, high, start, count);
    }

    firstStage.s1 = lowerHalf (lanes.s1);
    firstStage.s2 = lowerHalf (lanes.s2);
    firstStage.s3 = lowerHalf (lanes.s3);
    secondStage.s1 = upperHalf (lanes.s1);
    secondStage.s2 = upperHalf (lanes.s2);
    secondStage.s3 = upperHalf (lanes.s3);

    // And the second stage finishes the last samples alone, oldest first:
    // the slots turned so that the oldest is in slot 0.
    for (int turns = numSamples % skew; turns > 0; --turns)
    {
        const Float4 oldest = waiting[0];
#pragma GCC unroll 8
        for (size_t k = 0; k + 1 < waiting.size(); ++k)
            waiting[k] = waiting[k + 1];
        waiting.back() = oldest;
    }
#pragma GCC unroll 8
    for (size_t k = 0; k < waiting.size(); ++k)
    {
        Float4 lowParts, highParts;
        secondStage.processSample (waiting[k], lowParts, highParts);
        SplitLanes::storeBands<2> (lowParts, highParts, low, mid, high, numSamples - skew + (int) k);
    }
}
} // namespace ThreeBandSplitWide
