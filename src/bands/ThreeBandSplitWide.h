#pragma once

#include "bands/SplitLanes.h"

// The stereo three-band split in eight lanes, for CPUs with AVX2 only
// (cpuHasAvx2()): the same arithmetic in every lane as the four-lane loop,
// so the same bits, in about three quarters of the time.
//
// The stages go in with the four-lane layout (SplitLanes) and come out
// stepped by the block.
namespace ThreeBandSplitWide
{
// How many samples the first stage runs ahead of the second; a block must be
// longer than this. A sample's way through the first stage into the second
// stage's input is about twice one recursion step, so two samples ahead
// still held the loop back now and then; four is about 5 % faster.
constexpr int skew = 4;

void split (SplitLanes::Stage& firstStage, SplitLanes::Stage& secondStage, const float* const* input, float* const* low,
            float* const* mid, float* const* high, int numSamples) noexcept;
} // namespace ThreeBandSplitWide
